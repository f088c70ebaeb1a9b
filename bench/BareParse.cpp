/*
 * Runs expat with no handlers set, once over documents held in memory and once over files. Both
 * paths give every document a fresh parser and stop at the first one that fails. ReadFileBytes
 * loads a file whole, for callers that want its bytes in memory first.
 */
#include "BareParse.h"

#include <expat.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::size_t kPieceBytes = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const noexcept { XML_ParserFree(parser); }
};
using UniqueParser = std::unique_ptr<XML_ParserStruct, ParserFree>;

bool ParseFile(const std::wstring& path) {
    const UniqueFile file(_wfopen(path.c_str(), L"r"));
    const UniqueParser parser(XML_ParserCreate("utf-8"));
    if (!file || !parser) {
        return false;
    }
    char piece[kPieceBytes];
    std::size_t count = 0;
    XML_Status status = XML_STATUS_OK;
    // A piece shorter than 4096 bytes marks the end and is passed as final. When the input fills
    // its pieces exactly, say 8192 bytes, the third read returns 0 and an empty final piece closes
    // the document, so expat still reports an unfinished one.
    do {
        count = std::fread(piece, 1, kPieceBytes, file.get());
        status = XML_Parse(parser.get(), piece, static_cast<int>(count), count != kPieceBytes);
    } while (status == XML_STATUS_OK && count == kPieceBytes);
    return status == XML_STATUS_OK;
}

} // namespace

bool ParseBare(const std::vector<std::string>& documents) {
    for (const std::string& document : documents) {
        const UniqueParser parser(XML_ParserCreate("utf-8"));
        if (!parser ||
            XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_OK) {
            return false;
        }
    }
    return true;
}

bool ParseBareFiles(const std::vector<std::wstring>& files) {
    for (const std::wstring& file : files) {
        if (!ParseFile(file)) {
            return false;
        }
    }
    return true;
}

std::string ReadFileBytes(const std::wstring& path) {
    const UniqueFile file(_wfopen(path.c_str(), L"rb"));
    if (!file) {
        throw std::runtime_error("cannot read a bench file");
    }
    std::string bytes;
    char piece[kPieceBytes];
    std::size_t count = 0;
    while ((count = std::fread(piece, 1, kPieceBytes, file.get())) > 0) {
        bytes.append(piece, count);
    }
    return bytes;
}

} // namespace bench
