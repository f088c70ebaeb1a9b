#pragma once

#include "qx/kfe/Vector.h"

#include <cstdint>

namespace qx::kfe {

// Splits a text into the fields between delimiter units, keeping empty fields: one delimiter
// between two letters gives two fields, a delimiter at the end adds an empty last field, and an
// empty text is one empty field. The tokenizer refers to the texts it was given; they must
// outlive it.
template <typename String>
class Tokenizer {
public:
    using size_type = typename String::size_type;

    struct Field {
        size_type offset;
        size_type length;
    };

    // Any unit of delimiters ends a field.
    Tokenizer(const String& text, const String& delimiters) noexcept
        : text_(text), delimiters_(delimiters), position_(0), end_(text.Length()) {}
    virtual ~Tokenizer() = default;

    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Appends every field from the start of the text to fields and answers the number of empty
    // fields that are neither the first nor the last.
    size_type Split(Vector<Field>& fields) {
        size_type innerEmpty = 0;
        position_ = 0;
        while (position_ <= end_) {
            const size_type start = position_;
            while (position_ < end_ && !IsDelimiter(*text_.At(position_))) {
                ++position_;
            }
            ++position_;
            const size_type length = position_ - start - 1;
            if (length == 0 && start != 0 && position_ <= end_) {
                ++innerEmpty;
            }
            fields.PushBack(Field{start, length});
        }
        return innerEmpty;
    }

private:
    bool IsDelimiter(auto unit) const noexcept { return delimiters_.Find(unit) != String::npos; }

    const String& text_;
    const String& delimiters_;
    size_type position_;
    size_type end_;
};

} // namespace qx::kfe
