#include "channels.hpp"

// Placeholder: the channel table is being written.
void open_input(int, std::string_view) {}
void open_output(int, std::string_view) {}
std::int64_t file_length(int) { return 0; }
std::string read_line(int) { return std::string(); }
bool end_of_file(int) { return true; }
std::int64_t file_position(int) { return 0; }
void set_file_position(int, std::int64_t) {}
void close_all() {}
void write_channel(int, std::string_view) {}
