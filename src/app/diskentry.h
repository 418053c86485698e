// Small questions about names on the disk that both the writing rule and the
// kept copies ask: a name's folder, whether two names are one entry, a part
// for a name no file has taken yet, and whether a file holds given bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The folder a file's name lies in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& target);
// Whether two names are one entry (links not followed).
bool SameEntry(const std::filesystem::path& a, const std::filesystem::path& b);
// Six random letters and digits, for a name no file has taken yet.
std::string RandomPart();

// Whether the file holds exactly `bytes`.
bool FileHolds(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);
