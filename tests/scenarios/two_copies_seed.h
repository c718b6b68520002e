#pragma once
// A folder two copies of the program share, made through the program's own
// files in a process of its own: set 1 "Sample" with locations, a type, a
// business, a policy, three items (1 "Chair, oak", 2 "Lamp", 3 "Desk"), a
// claim with a line for item 1, a dated task of item 2, a printer; set 2
// "Cottage".
#include <filesystem>
#include <string>

namespace inv::test {

// What the folder starts with.
inline constexpr const char* SEED_ITEM = "Chair, oak";  // item 1, in the Attic, of type Misc
inline constexpr const char* SEED_ROOM = "Attic";
inline constexpr const char* SEED_POLICY = "Home";      // policy 1
inline constexpr const char* SEED_BUSINESS = "Acme";    // business 1

// Makes it in the working directory; what went wrong, "" when nothing did.
std::string seed_shared_folder();

inline const std::filesystem::path SET1 = "DATA/SET00001.db";
inline const std::filesystem::path SHARED = "DATA/SHARED.db";

}  // namespace inv::test
