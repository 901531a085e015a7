/*
 * Checks that channels read, write, seek and report lengths beyond what 32 bits can hold. The two
 * reading tests build a sparse file, so that gigabytes of length need only a few bytes written,
 * then move close to the 4 GiB mark and read across it or up to it. The writing test goes the
 * other way: it moves an output channel to the mark, writes there, and checks the result with stat
 * and pread instead of the channel functions.
 */
#include "channels.hpp"
#include "channels_internal.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t four_gib = std::int64_t(1) << 32;

class large_files : public testing::Test {
  protected:
    temp_dir folder;
    void TearDown() override { close_all(); }

    // A sparse file of length bytes, with tail written at offset; false when the file system
    // cannot hold it.
    bool make_sparse(const std::string& path, std::int64_t length, std::int64_t offset,
                     const std::string& tail) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        // The length is set first, which leaves a hole that reads as NUL bytes; a short write of
        // the tail counts as failure too.
        bool made = ftruncate(fd, static_cast<off_t>(length)) == 0 &&
                    pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(offset)) ==
                        static_cast<ssize_t>(tail.size());
        close(fd);
        return made;
    }
};

TEST_F(large_files, positions_and_lengths_past_4_gib) {
    std::string path = folder.file("big.raw");
    // Two lines that straddle the 4 GiB mark.
    std::string tail = "ab\r\ncd\r\n";
    // The LF of the first line is the byte at 4 GiB itself, so the second line starts at 4 GiB + 1
    // and the 8 bytes end at 4 GiB + 5.
    std::int64_t start = four_gib - 3;
    if (!make_sparse(path, start + static_cast<std::int64_t>(tail.size()), start, tail))
        GTEST_SKIP() << "the file system holds no file of 4 GiB";
    open_input(1, path);
    EXPECT_EQ(file_length(1), four_gib + 5);
    set_file_position(1, start);
    EXPECT_FALSE(end_of_file(1));
    EXPECT_EQ(read_line(1), "ab");
    EXPECT_EQ(file_position(1), four_gib + 1);
    EXPECT_EQ(read_line(1), "cd");
    EXPECT_TRUE(end_of_file(1));
    set_file_position(1, four_gib + 1);
    EXPECT_EQ(read_line(1), "cd");
}

// The low 32 bits of this length are all zero, so a length cut to 32 bits would be 0.
TEST_F(large_files, a_file_of_exactly_4_gib_is_not_empty) {
    std::string path = folder.file("big.raw");
    if (!make_sparse(path, four_gib, four_gib - 2, "\r\n"))
        GTEST_SKIP() << "the file system holds no file of 4 GiB";
    open_input(1, path);
    EXPECT_EQ(file_length(1), four_gib);
    set_file_position(1, four_gib - 300);
    EXPECT_EQ(read_line(1), ""); // 261 NUL bytes cut at the first
    EXPECT_EQ(file_position(1), four_gib - 39);
    // The 37 NUL bytes left before the CR LF.
    EXPECT_EQ(read_line(1), "");
    EXPECT_TRUE(end_of_file(1));
}

TEST_F(large_files, writing_past_4_gib) {
    std::string path = folder.file("big.map");
    if (!make_sparse(path, four_gib, 0, "x")) GTEST_SKIP() << "no file of 4 GiB here";
    // The sparse file only showed that this size fits; the output starts without it.
    unlink(path.c_str());
    open_output(2, path);
    set_file_position(2, four_gib);
    write_channel(2, "end\r\n");
    EXPECT_EQ(file_position(2), four_gib + 5);
    EXPECT_EQ(file_length(2), four_gib + 5);
    close_all();
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(static_cast<std::int64_t>(info.st_size), four_gib + 5);
    int fd = open(path.c_str(), O_RDONLY);
    char back[5] = {};
    EXPECT_EQ(pread(fd, back, 5, static_cast<off_t>(four_gib)), 5);
    close(fd);
    EXPECT_EQ(std::string(back, 5), "end\r\n");
}

} // namespace
