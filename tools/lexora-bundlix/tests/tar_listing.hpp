#pragma once
// One line of what GNU tar lists with -tv (run with TZ=UTC and --quoting-style=literal).

#include <sstream>
#include <string>

namespace lexora::tests {

struct TarListing {
    std::string mode;       // "-rw-r--r--"
    std::string owner;      // "0/0"
    std::string size;       // in decimal
    std::string date_time;  // "1970-01-01 00:00"
    std::string path;
};

inline TarListing parse_tar_listing(const std::string& line) {
    TarListing listing;
    std::istringstream fields(line);
    std::string date, time;
    fields >> listing.mode >> listing.owner >> listing.size >> date >> time;
    fields.get();  // the blank before the path
    std::getline(fields, listing.path);
    listing.date_time = date + " " + time;
    return listing;
}

}  // namespace lexora::tests
