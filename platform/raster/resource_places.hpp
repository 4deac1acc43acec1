// Where the resource files (the display driver and the font) are looked for
// when the graphics layer is asked for "" (the current directory): the
// current directory first, as always, then the folder the program was
// installed with, found from the program's own location, so that an
// installed program runs from any folder and a moved install keeps working.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The installed folder of a program at `programPath`: its folder, then the
// path from the installed programs' folder to the installed data
// (`InstalledDataFromPrograms`, "../share/antitrasformate" for a usual
// install), made plain ("/opt/a/bin/antitrasformate" gives
// "/opt/a/share/antitrasformate"). Empty for an empty or relative path.
std::string InstalledFolderFor(const std::string& programPath);

// The folders to look in for `folder`, in order: `folder` alone when it is
// not empty; for "" the current directory ("") and then the installed
// folder of the running program, when the system tells where the program is
// (the browser edition has only its virtual current directory).
std::vector<std::string> ResourcePlaces(const std::string& folder);

// The file `name` in `place` as a person reads it: the current directory
// ("") written out whole ("/home/anna/display.drv"), any other as given.
std::string PlaceText(const std::string& place, const std::string& name);

// Where a missing file `name` was looked for, when that was more than the
// one folder the caller named: " (cercato in /home/anna/display.drv,
// /usr/share/antitrasformate/display.drv)"; empty for a named folder.
std::string LookedFor(const std::string& folder, const std::string& name);

}  // namespace platform
