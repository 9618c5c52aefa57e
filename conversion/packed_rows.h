// A list of report rows (one per user, a few texts each) kept in one buffer of bytes instead of a
// string object per text: a run of 100,000 users would otherwise hold more memory in its report
// than in the settings file. Each text is stored as how many leading bytes it shares with the
// same text of the row before, then the bytes that follow. The per-user paths of one folder,
// and IDs written in order, differ from the row before in their last few bytes only.
//
// Rows are read back in order, one by one, as every reader of a report reads them: there is no
// indexing. What is read back is byte for byte what went in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

namespace q4t {

// Which members of a row are packed: `kTexts`, every std::string member, and `kCode` where the
// row has one enum member (kept as its value, which must fit in 32 bits). A member not named would
// not be kept and would read back empty, so PackedRows refuses to compile for a row type with a
// member its layout does not name.
template <class Row>
struct PackedLayout;

namespace packed {

// How many members the aggregate `Row` has: the most values it can be brace-initialised from.
struct AnyMember {
  template <class T>
  operator T() const;
};
template <class Row, class... Members>
constexpr std::size_t MemberCount() {
  if constexpr (requires { Row{Members{}..., AnyMember{}}; })
    return MemberCount<Row, Members..., AnyMember>();
  else
    return sizeof...(Members);
}

void PutCount(std::string& out, std::size_t n);
std::size_t TakeCount(const char*& at);
// `text` after `previous`: the length of the prefix they share, then the rest.
void PutText(std::string& out, const std::string& previous, const std::string& text);
// The text stored at `at` after `previous`, decoded in place into `previous`.
void TakeText(const char*& at, std::string& previous);

}  // namespace packed

template <class Row>
class PackedRows {
  using Layout = PackedLayout<Row>;
  static_assert(packed::MemberCount<Row>() == Layout::kTexts.size() + (requires { Layout::kCode; } ? 1 : 0),
                "every member of the row must be named in its PackedLayout");

 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = const Row*;
    using reference = const Row&;

    Iterator() = default;
    const Row& operator*() const { return row_; }
    const Row* operator->() const { return &row_; }
    Iterator& operator++() {
      if (next_ == end_) {
        at_end_ = true;
      } else {
        Decode();
      }
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.at_end_ == b.at_end_ && (a.at_end_ || a.next_ == b.next_);
    }

   private:
    friend class PackedRows;
    Iterator(const char* begin, const char* end) : next_(begin), end_(end), at_end_(begin == end) {
      if (!at_end_) Decode();
    }
    void Decode() {
      for (auto member : Layout::kTexts) packed::TakeText(next_, row_.*member);
      if constexpr (requires { Layout::kCode; })
        row_.*Layout::kCode = static_cast<std::remove_reference_t<decltype(row_.*Layout::kCode)>>(
            static_cast<std::uint32_t>(packed::TakeCount(next_)));
    }

    const char* next_ = nullptr;
    const char* end_ = nullptr;
    bool at_end_ = true;
    Row row_{};  // the row read last; the next one is decoded over it
  };

  PackedRows() = default;
  PackedRows(std::initializer_list<Row> rows) {
    for (const Row& row : rows) push_back(row);
  }
  PackedRows(const PackedRows&) = default;
  PackedRows& operator=(const PackedRows&) = default;
  // A list moved from is left empty, its count with it.
  PackedRows(PackedRows&& other) noexcept
      : bytes_(std::exchange(other.bytes_, {})),
        size_(std::exchange(other.size_, 0)),
        last_(std::exchange(other.last_, {})) {}
  PackedRows& operator=(PackedRows&& other) noexcept {
    bytes_ = std::exchange(other.bytes_, {});
    size_ = std::exchange(other.size_, 0);
    last_ = std::exchange(other.last_, {});
    return *this;
  }

  void push_back(const Row& row) {
    for (auto member : Layout::kTexts) {
      packed::PutText(bytes_, last_.*member, row.*member);
      last_.*member = row.*member;
    }
    if constexpr (requires { Layout::kCode; })
      packed::PutCount(bytes_, static_cast<std::uint32_t>(row.*Layout::kCode));
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Row front() const { return *begin(); }  // not empty
  Iterator begin() const { return Iterator(bytes_.data(), bytes_.data() + bytes_.size()); }
  Iterator end() const {
    Iterator it;
    it.next_ = it.end_ = bytes_.data() + bytes_.size();
    return it;
  }

 private:
  std::string bytes_;
  std::size_t size_ = 0;
  Row last_{};  // the row pushed last, which the next one is stored against
};

}  // namespace q4t
