// Which file a name or a descriptor is: the questions that keep a conversion from taking one
// file for another. A name with a wildcard, two names of one file, an output that is a file open
// already (the input, through a link, a name made to reach it while a question waited, or another
// layer of an overlay); and the opening of a conversion's files, which asks them on the open
// descriptors before anything is emptied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// True when the last part of the name holds a wildcard, * or ?.
bool has_wildcard(std::string_view name);
// True when both paths reach one existing file: the same device and inode.
bool one_file(const std::string& a, const std::string& b);

// A descriptor open on a channel, and whether it was opened for reading.
struct open_descriptor {
    int fd;
    bool is_input;
};

// Opens the existing file at path for reading without waiting for a writer (a FIFO put in the
// place of the input after the dialogue would hold the program for good); reads then block as
// usual. A folder is refused with EISDIR. The descriptor, or -1 with errno set.
int open_for_reading(const std::string& path);

// How opening an output file ended.
enum class output_open { opened, open_already, failed };
// Opens the existing file at path for writing and empties it, or creates a new one there, into
// fd. An existing file is opened first without being emptied: when it is one of the open files
// (the same device and inode), or a regular file an overlay may show twice whose first bytes are
// those of an open input of its length, it is closed again, untouched: open_already. Those bytes
// are read through the output's own descriptor, never its name again; a comparison that cannot be
// made counts as the same file. A file that nobody may write is refused, also for root. errno
// tells why when it fails.
output_open open_for_writing(const std::string& path, const std::vector<open_descriptor>& open,
                             int& fd);
