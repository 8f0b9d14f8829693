#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ScriptRecord.h"

// Assembles a scene image as the archive stores it (an int32 length and the
// body per record) and splits it into a ScriptLineList ending in
// "<File End>", so tests can hand scenes to the engine without archives.
namespace scene {

struct Operand {
    char tag;
    int32_t value;
    std::string text;  // 'S' operands: the plain payload
};
inline Operand N(int32_t v) { return {'N', v, {}}; }
inline Operand A(int32_t v) { return {'A', v, {}}; }
inline Operand S(const std::string& text) { return {'S', 0, text}; }

inline void PutInt(std::string& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i));
}

// The bytes of a command line: 'M' '#' 'N' code, then the operands.
inline std::string CommandBytes(int32_t code, std::initializer_list<Operand> operands) {
    std::string body = "M#N";
    PutInt(body, code);
    for (const Operand& op : operands) {
        body += op.tag;
        if (op.tag == 'S') {
            uint8_t length = uint8_t(op.text.size());
            body += char(length);
            body += std::string(3, '\0');
            for (char c : op.text) body += char(c ^ length);
        } else {
            PutInt(body, op.value);
        }
    }
    return body;
}

class Builder {
public:
    Builder& Cmd(int32_t code, std::initializer_list<Operand> operands = {}) {
        return Raw(CommandBytes(code, operands));
    }
    // A message line of plain Shift-JIS text scrambled with the key.
    Builder& Msg(uint8_t key, const std::string& plain) {
        std::string body = "S";
        body += char(key);
        body += std::string(3, '\0');
        for (char c : plain) body += char(c ^ key);
        return Raw(body);
    }
    Builder& Raw(const std::string& body) {
        PutInt(image_, int32_t(body.size()));
        image_ += body;
        ++count_;
        return *this;
    }
    int Count() const { return count_; }
    const std::string& Image() const { return image_; }
    ScriptLineList Build() const {
        ScriptLineList list;
        list.SplitRecords(reinterpret_cast<const uint8_t*>(image_.data()), int32_t(image_.size()));
        list.SetFallback(ScriptRecord::FromText("<File End>"));
        return list;
    }

private:
    std::string image_;
    int count_ = 0;
};

// A working line holding exactly these bytes.
inline ScriptRecord Line(const std::string& bytes) {
    ScriptRecord r;
    size_t n = bytes.size() < sizeof r.text ? bytes.size() : sizeof r.text;
    for (size_t i = 0; i < n; ++i) r.text[i] = bytes[i];
    r.Length = int32_t(n);
    return r;
}

}  // namespace scene
