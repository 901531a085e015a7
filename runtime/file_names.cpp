#include "console.hpp"

// Placeholder: name resolution is being written.
bool file_exists(std::string_view) { return false; }
bool same_file(std::string_view, std::string_view) { return false; }
