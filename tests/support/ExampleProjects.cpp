/*
 * Reads a named project from one of two folders fixed at build time, turning the reader's error
 * result into an exception.
 */
#include "support/ExampleProjects.h"

#include <filesystem>
#include <stdexcept>

#include "files/ProjectFile.h"

namespace tulve::test {

namespace {

NestedDataset Read(const std::filesystem::path& path)
{
    Expected<NestedDataset> read = ReadProjectFile(path);
    if (!read)
        throw std::runtime_error(read.error().Message);
    // Moves the dataset out of the result instead of copying it.
    return std::move(read).value();
}

} // namespace

NestedDataset ExampleProject(const std::string& name)
{
    return Read(std::filesystem::path(TULVE_EXAMPLES_DIR) / name);
}

NestedDataset TestDataProject(const std::string& name)
{
    return Read(std::filesystem::path(TULVE_TEST_DATA_DIR) / name);
}

} // namespace tulve::test
