// Limits and marker values shared by the whole school.
#pragma once
#include <cstdint>

#include "data/colours.h"

constexpr uint32_t kMaxItems = 250;   // teachers, classes, subjects, rooms
constexpr uint8_t kNone = 251;        // no teacher/class/subject/room; after the last lesson
constexpr uint8_t kLastLesson = 252;  // the last lesson of a cell in batch operations
constexpr uint32_t kMaxDays = 300;
constexpr uint32_t kMaxHoursPerDay = 15;
constexpr uint32_t kMaxSlots = kMaxDays * kMaxHoursPerDay;  // 4500
constexpr uint32_t kNoSlot = 4500;                          // no slot in a variant
constexpr uint32_t kNoHour = 10000;                         // no such hour; all slots in a restricted scope

// The kinds of index the records store, numbered as the data file numbers a
// room reservation's owner (teacher 0, class 1, subject 2) and with rooms 3.
enum class IndexKind : uint8_t { Teacher, Class, Subject, Room };
