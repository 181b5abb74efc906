#pragma once

#include <qpdf/InputSource.hh>

#include <string>
#include <vector>

// A PDF document's file as qpdf reads it, through a window of the file held in memory:
// qpdf seeks before nearly every token it reads, and through a stdio stream each of
// those seeks and tells is a system call (a join of 20 documents of 50 pages made
// 156,000 of them). Here a seek only moves a number and a read is served from the
// window, read again with pread where it leaves it.
//
// The file is open only while it is read, so that a document of a great many sources
// never runs out of file handles, unless it is to stay open (StayOpen), which saves
// opening it again for each window. Reads no other file.
class SourceFileInput : public InputSource {
public:
    explicit SourceFileInput(std::string path);
    ~SourceFileInput() override;
    SourceFileInput(const SourceFileInput&) = delete;
    SourceFileInput& operator=(const SourceFileInput&) = delete;

    void StayOpen();
    // From now on every read goes to the file as it is asked, the window let go: once
    // the document has been parsed only the streams' data is read, in pieces of its own,
    // and a source's window need not stay for the write.
    void ReadDirectly();

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char* into, size_t length) override;
    void unreadCh(char ch) override;

private:
    int Open();
    void Close(int descriptor);
    size_t ReadAt(int descriptor, char* into, size_t length, qpdf_offset_t at);
    qpdf_offset_t Size();

    const std::string path_;
    int descriptor_ = -1; // while it stays open
    bool stayOpen_ = false;
    bool direct_ = false;
    qpdf_offset_t position_ = 0;
    std::vector<char> window_;
    qpdf_offset_t windowAt_ = 0;
    size_t windowBytes_ = 0;
    qpdf_offset_t size_ = -1; // once asked for
};
