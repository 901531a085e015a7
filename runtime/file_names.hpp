// The questions the runtime answers about file names: whether a name finds a file, and the name
// of a conversion's output beside its input. They read the disk and show nothing.
#pragma once

#include <string>
#include <string_view>

// True when at least one ordinary file matches name; * and ? are wildcards in its last part.
bool file_exists(std::string_view name);
// The name of a conversion's output beside its input: the file name up to its first dot past
// its first character, or with a dot added, then letters: "OLD.1/ROOM.RAW" gives
// "OLD.1/ROOM.MAP", "SCENE.V2.RAW" "SCENE.MAP", ".LEVEL" ".LEVEL.MAP".
std::string output_file_name(std::string_view input_name, std::string_view letters);
