#pragma once
// Where the desktop keeps the user's pictures, and a fresh file name in it that nothing else
// holds. The folder follows the XDG user directories: $XDG_PICTURES_DIR when it is set to an
// absolute path, else XDG_PICTURES_DIR from user-dirs.dirs in $XDG_CONFIG_HOME (or
// ~/.config; only a regular file is read, never waited for), else ~/Pictures. File names are built from a time stamp
// only, never from what the app or the Java side passes, so no outside text can steer where a file goes.
#include <cstdint>
#include <string>
#include <string_view>

namespace ecto {

class PicturesFolder {
public:
    // The folder from the process's environment; "" when neither XDG nor HOME says anything.
    static std::string Find();
    // The same from given values ("" for an unset variable); userDirsText is the content of
    // user-dirs.dirs, or "" when there is none.
    static std::string FindFor(std::string_view xdgPicturesDir, std::string_view userDirsText, std::string_view home);

    // Creates `folder` (and its parents) when missing, then creates an empty file
    // "<prefix>-YYYYMMDD-HHMMSS.png" for the UTC time `utcSeconds`, or with "-2", "-3", ...
    // before ".png" when that name is taken, and returns its path with the file open for
    // writing in *fd (the caller closes it, and writes through it rather than by name).
    // Creation is exclusive and follows no link, so nothing already at the name, a planted
    // link included, is ever written. "" (and *fd = -1) with the reason in *error on failure.
    // Missing folders are made with `folderMode` (0700 for a folder inside the private
    // preference folder).
    static std::string ReserveFile(const std::string& folder, std::string_view prefix, int64_t utcSeconds, int* fd,
                                   std::string* error, unsigned folderMode = 0755);
};

}  // namespace ecto
