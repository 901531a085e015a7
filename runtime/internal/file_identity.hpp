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

// Opens the existing file at path for reading, never waiting for a writer; a folder is refused
// with EISDIR. The descriptor, or -1 with errno set.
int open_for_reading(const std::string& path);

// How opening an output file ended.
enum class output_open { opened, open_already, failed };
// Opens the file at path for writing into fd, emptied, or creates it: open_already, untouched,
// when it is one of the open files; failed, errno telling why, for one that nobody may write.
output_open open_for_writing(const std::string& path, const std::vector<open_descriptor>& open,
                             int& fd);
