/*
 * Counts tokens by running a TokenReader over the file until it stops, so an over-long token
 * counts as the last.
 */
#include "files/TokenCount.h"

#include <fstream>

#include "files/InputFile.h"
#include "files/TokenReader.h"

namespace tulve {

long long CountFileTokens(const std::filesystem::path& path)
{
    std::ifstream in;
    if (!OpenInputFile(path, in))
        return 0;
    TokenReader tokens(in);
    long long count = 0;
    while (tokens.NextView())
        ++count;
    return count;
}

} // namespace tulve
