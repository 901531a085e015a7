// Temporary folders and whole-file reading and writing for the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// A new empty folder under the system's temporary folder; removed with everything in it when
// the value goes out of scope.
struct temp_dir {
    std::string path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    // path + "/" + name
    std::string file(std::string_view name) const;
};

// A fixture whose tests each run in a fresh empty folder as their current folder, so that names
// are typed as a user types them; the test's own folder is the current one again afterwards.
class in_fresh_folder : public testing::Test {
  protected:
    temp_dir folder;
    void SetUp() override;
    void TearDown() override;

  private:
    std::string previous;
};

// Writes bytes to a file, replacing it; fails the test when that is not possible.
void write_file(const std::string& path, std::string_view bytes);
// The whole file as bytes; fails the test when the file cannot be read.
std::string read_file(const std::string& path);
bool path_exists(const std::string& path);
// The bytes made visible for a failure message: CR as \r, LF as \n, others as \xNN.
std::string visible_bytes(std::string_view bytes);
// Two hex digits for every byte ("0D0A" for CR LF), as the console driver reports answers.
std::string hex_text(std::string_view bytes);
// Seconds on the monotonic clock, for deadlines that a changed wall clock cannot move.
double now_seconds();
