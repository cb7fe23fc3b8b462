#pragma once

#include "translate/translator.h"

void ReadDictionary(Translator& t);
void ShowReadProgress(Translator& t, int column, int row);
// Writes the table to dictName through a new file that replaces the old one
// only when it is complete; returns false (old file untouched) on failure.
bool WriteDictionary(Translator& t);
void FinishRun(Translator& t);
