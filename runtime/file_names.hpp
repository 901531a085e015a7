// The questions the runtime answers about file names: whether a name finds a file, and the name
// of a conversion's output beside its input. They read the disk and show nothing.
#pragma once

#include <string>
#include <string_view>

// True when at least one ordinary file matches name; * and ? are wildcards in its last part.
bool file_exists(std::string_view name);
// The name of a conversion's output file, beside its input: the input name up to and including
// the dot of its extension, then letters ("MAP" or "RAW"); without an extension, the whole name,
// a dot and the letters. The extension is looked for in the file name, the last part of the
// path, from its second character on: "OLD.1/ROOM.RAW" gives "OLD.1/ROOM.MAP", ".LEVEL" gives
// ".LEVEL.MAP", "SCENE.V2.RAW" gives "SCENE.MAP".
std::string output_file_name(std::string_view input_name, std::string_view letters);
