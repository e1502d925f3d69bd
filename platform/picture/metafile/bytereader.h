/*
 * Walks a byte span with a cursor that stays between 0 and the span's size, so remaining() is
 * never negative. Reads that move the cursor pass through need() first. The reader holds a view
 * and owns nothing: the bytes must outlive it, and also the views and readers it hands out.
 */
#pragma once

#include "platform/window/error.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace platform::metafile {

// Little-endian reads over a fixed span. Every read is checked against what is
// left, so a bad length in a file ends as Error 481 instead of a stray read.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(QByteArrayView bytes) : data_(bytes) {}

    qsizetype size() const { return data_.size(); }
    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }

    void need(qint64 count) const {
        if (count < 0 || count > remaining())
            throw Error(kInvalidPicture);
    }
    void seek(qint64 offset) {
        if (offset < 0 || offset > data_.size())
            throw Error(kInvalidPicture);
        pos_ = qsizetype(offset);
    }
    void skip(qint64 count) {
        need(count);
        pos_ += qsizetype(count);
    }

    quint8 u8() {
        need(1);
        return quint8(data_[pos_++]);
    }
    quint16 u16() {
        need(2);
        // The casts to quint8 keep a byte of 0x80 or more from being sign-extended over the other
        // half.
        const auto v = quint16(quint8(data_[pos_]) | (quint8(data_[pos_ + 1]) << 8));
        pos_ += 2;
        return v;
    }
    qint16 s16() { return qint16(u16()); }
    quint32 u32() {
        // Two statements fix the order of the reads, which a single expression would not.
        const quint32 lo = u16();
        const quint32 hi = u16();
        return lo | (hi << 16);
    }
    qint32 s32() { return qint32(u32()); }

    QByteArrayView bytes(qint64 count) {
        need(count);
        const QByteArrayView v = data_.sliced(pos_, qsizetype(count));
        pos_ += qsizetype(count);
        return v;
    }
    QByteArrayView rest() const { return data_.sliced(pos_); }
    // The new reader counts from 0 within its own bytes, and this one moves past them.
    ByteReader take(qint64 count) { return ByteReader(bytes(count)); }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

} // namespace platform::metafile
