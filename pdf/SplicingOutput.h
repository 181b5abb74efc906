#pragma once

#include "PassThroughPicture.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_StdioFile.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The way a joined document goes into its file, with the large data of the pictures
// that go in as they are copied from their files on the way rather than held by qpdf,
// which takes every stream's data whole into fresh memory, and copies it once more,
// before it writes it: for a document of photos that cost more than all the rest.
//
// qpdf writes a short stand-in as the data of such a picture's stream (SetPictureData): a
// key drawn for this document, which no other data holds but by a chance of one in
// 2^128, and the picture's number. On the way into the file each stand-in is replaced by
// the picture's data, read from its file piece by piece into one buffer, and the
// stream's length is put right. What qpdf wrote since the last stand-in is held back,
// as much as its cross-reference table and trailer can take (Expect), so that once qpdf
// has written all, the table that the trailer's startxref points to is put right from
// qpdf's own record of where it wrote each object, before it goes out. Everything else
// passes as qpdf wrote it. Once `stopped` says so, the next write or piece throws, so
// the writing ends at once.
class SplicingOutput : public Pipeline {
public:
    SplicingOutput(std::FILE* out, std::function<bool()> stopped);

    // Makes the picture's data the stream data of `image` (an indirect object), under
    // `filter` and `parameters`: a stand-in for large data, or, for data small enough
    // that qpdf may as well hold it, the data itself, read from the file while qpdf
    // writes the document (into this output, which must outlive the write).
    void SetPictureData(QPDFObjectHandle& image, const PassThroughPicture& picture,
                        const QPDFObjectHandle& filter, const QPDFObjectHandle& parameters);
    // Whether any stand-in was given out: qpdf must then write a plain cross-reference
    // table, not a compressed one.
    bool Splices() const { return !pictures_.empty(); }
    // Before the write: the document has at most `objects` objects, so that what is held
    // back takes its table whole.
    void Expect(size_t objects);

    void write(unsigned char const* data, size_t length) override;
    void finish() override;
    // Once `writer` has written the whole document into this output: checks that every
    // stand-in was replaced within its own stream, puts the table right and writes out
    // what is still held. Throws where the document is not as qpdf writes one.
    void Complete(QPDFWriter& writer);

private:
    struct Splice {
        long long at; // where the stand-in stood, in what qpdf wrote
        long long delta; // how many bytes the file has more from there on
    };

    void ThrowIfStopped() const;
    void Process();
    void Emit(size_t bytes);
    void SpliceAt(size_t standIn);
    long long DeltaBefore(long long offset) const;
    void CheckEveryStandIn(QPDFWriter& writer, const std::vector<long long>& offsets,
                           long long tableAt) const;
    void WriteTableRight(QPDFWriter& writer);

    Pl_StdioFile file_; // leaves the stream open: it stays the caller's, who checks and closes it
    const std::function<bool()> stopped_;
    const std::string key_;
    std::vector<PassThroughPicture> pictures_;
    std::vector<QPDFObjectHandle> images_; // the stream of each picture with a stand-in
    std::vector<long long> standInAt_; // where each picture's stand-in stood, -1 while not met
    std::vector<unsigned char> buffer_; // for every picture's data in turn
    std::string held_; // what qpdf wrote that is not in the file yet
    long long heldAt_ = 0; // where held begins, in what qpdf wrote
    size_t searchedTo_ = 0; // held holds no stand-in that begins before this
    size_t heldBack_; // how much of what qpdf wrote stays held
    std::vector<Splice> splices_;
};
