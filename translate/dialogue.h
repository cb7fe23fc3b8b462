#pragma once

#include <string>

#include "translate/translator.h"

void AskForEntry(Translator& t, const LongString& shownPart);
void ShowWordNumbers(Translator& t, const LongString& text);
LongString AnswerToText(const std::string& answer);
