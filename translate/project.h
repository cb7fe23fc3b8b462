// A whole project in one run: translate [options] [-r] SOURCE... DIRECTORY
// DICTIONARY [0|1|2], the parameter before the dictionary an existing
// directory. Each source goes into DIRECTORY under its own name; a source
// directory (with -r) is walked for its Pascal files, which go to the same
// relative paths below DIRECTORY. The dictionary is read once and saved
// once, at the end; each file keeps its own code page.
#pragma once

#include <string>
#include <vector>

#include "translate/translator.h"

// Whether the parameters (options taken) are of the project form.
bool IsProjectForm(const std::vector<std::string>& params);

// Plans the files of a project: each source with its destination below
// directory. A source directory is walked only when recursive; directory
// itself is never walked. False with the failing source in failed when a
// source does not exist (or is a directory without recursive).
bool PlanProject(const std::vector<std::string>& sources, const std::string& directory, bool recursive,
                 std::vector<ProjectFile>& files, std::string& failed);

// The command line of the project form: the plan made and checked before
// anything is written (every source readable, no destination equal to a
// source, no two sources into one destination, the dictionary neither).
void ParseProject(Translator& t, const std::vector<std::string>& params);

// The run over every file of t.project; returns normally after FinishRun.
void RunProject(Translator& t);
