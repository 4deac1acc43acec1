// The files --png and --csv name, judged on the file system before the
// terminal's program starts (the page writes no files): a folder is
// refused, and so are two options whose graphs would be written to one
// file, which would keep only the last of them.
#pragma once

#include <string>

// Why these files cannot be kept as asked, in the command line's words; ""
// when they can. png and csv as the command line gave them ("" for an
// option not given), each already accepted by ReadCommandLine.
//
// Two names are the same file when the files exist and are the same file
// (the same device and inode: a hard link, a symbolic link, a name written
// otherwise), or else when their absolute paths are the same once
// normalised, every symbolic link that exists followed (a link to a file
// not yet made is followed too: writing the link makes that file). Later
// graphs go to numbered names in the same folder as the first (g, g-2,
// g-3 ...), so two numberings meet where their folders are the same and
// one's name is in the other's numbering (plot/kept_graphs.hpp), or where a
// first file reached through a symbolic link is.
std::string KeptFilesRefusal(const std::string& png, const std::string& csv);
