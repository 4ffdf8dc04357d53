// savetool: the save files as JSON.
//   savetool dump FILE    prints the file as {"class": ..., "fields": {...}}
//   savetool write FILE   reads that JSON from standard input and writes the file
//   savetool export DIR   prints the progress backup code of the saves in DIR (and leaves it in
//                         DIR/progress-backup.txt)
//   savetool import DIR CODE  replaces the saves in DIR with those of CODE, the replaced files
//                         moved aside; a code that does not check out changes nothing
// Exit codes: 0 done, 2 bad arguments, 3 a file or JSON it cannot take (one line says why).

#include "engine/core/JsonGuard.h"
#include "game/data/ProgressBackup.h"
#include "game/data/SaveJson.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxJsonBytes = 4u << 20;

int Usage() {
    std::cerr << "usage: savetool dump FILE | savetool write FILE < JSON | savetool export DIR | "
                 "savetool import DIR CODE\n";
    return 2;
}

int Refuse(const std::string& why) {
    std::string line = why;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::cerr << "savetool: " << line << "\n";
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "import") {
        std::vector<std::filesystem::path> aside;
        auto done = tovelKit::ProgressBackup::Import(argv[2], argv[3], &aside);
        if (!done) return Refuse(done.error().message);
        for (const auto& p : aside) std::cout << "kept " << p.string() << "\n";
        return 0;
    }
    if (argc != 3) return Usage();
    const std::string_view command = argv[1];
    const std::string file = argv[2];
    if (command == "dump") {
        auto json = tovelKit::SaveJson::DumpFile(file);
        if (!json) return Refuse(json.error().message);
        std::cout << json->dump(2) << "\n";
        return std::cout.good() ? 0 : 1;
    }
    if (command == "export") {
        auto code = tovelKit::ProgressBackup::ExportToFile(file);
        if (!code) return Refuse(code.error().message);
        std::cout << *code << "\n";
        return std::cout.good() ? 0 : 1;
    }
    if (command == "write") {
        std::string text;
        char buffer[65536];
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
            if (text.size() > kMaxJsonBytes) {
                return Refuse("standard input is longer than " + std::to_string(kMaxJsonBytes) + " bytes");
            }
        }
        // A save is a flat record; anything nested deeper is refused before any recursive walk.
        if (auto bad = engine::CheckJsonLimits(text, {kMaxJsonBytes, 16})) {
            return Refuse("standard input" + (bad->place.empty() ? "" : ", " + bad->place) + ": " +
                          bad->problem);
        }
        nlohmann::ordered_json json;
        try {
            json = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            return Refuse("standard input is not JSON: " +
                          engine::TextPosition(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
            // A number too large for a double; the library's own prefix says nothing to a user.
            std::string why = e.what();
            if (auto p = why.find("] "); p != std::string::npos) why = why.substr(p + 2);
            return Refuse("standard input: " + why);
        }
        auto written = tovelKit::SaveJson::WriteFile(json, file);
        if (!written) return Refuse(file + ": " + written.error().message);
        return 0;
    }
    return Usage();
}
