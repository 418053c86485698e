// The program's web address: the first cell of every published page links to
// it, and the contact window shows it. A reserved example domain, so that it
// points at nobody in particular.
#pragma once

inline constexpr const char kKeltoAddress[] = "https://kelto.example.org/";
