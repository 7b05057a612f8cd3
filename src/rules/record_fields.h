// The text of the records made of "field=value" pairs joined by ";" (a position, the
// game's saved match): taking a record apart into its fields and reading their values.
// Each fault is thrown as a RecordError whose text names the field and the fault, so a
// reader catches once and reports that text.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rules {

struct RecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields of `text` by name. Throws RecordError for an empty text, a part that is not
// field=value and a field given twice.
std::map<std::string, std::string> recordFields(const std::string& text);

// `text` split at every `sep`; an empty text is one empty part.
std::vector<std::string> splitAt(const std::string& text, char sep);

// Exactly `count` values of `field`, separated by `sep`. Throws RecordError otherwise.
std::vector<std::string> recordList(const std::string& field, const std::string& text, char sep,
                                    size_t count);

// `text` as a whole decimal number from `min` to `max`. Throws RecordError naming `field`
// otherwise.
int recordNumber(const std::string& field, const std::string& text, int min, int max);

}  // namespace rules
