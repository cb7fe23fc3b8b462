// The Pascal files of a directory tree, for the runs over a whole project.
#pragma once

#include <string>
#include <vector>

// Whether name ends in one of the Pascal extensions (.pas .pp .p .dpr .lpr
// .dpk .inc), in any letter case.
bool IsPascalFile(const std::string& name);

// The Pascal files below directory, in name order, as paths that begin
// with directory. A directory that is the same as skip (when given) is not
// entered; links to directories are not followed. False with the reason in
// error when the tree cannot be walked.
bool WalkPascalFiles(const std::string& directory, const std::string& skip, std::vector<std::string>& files,
                     std::string& error);
