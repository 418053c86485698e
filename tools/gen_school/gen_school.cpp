// The school generator: the lists, the period, curriculum and assignment,
// groups, partner subjects, bans, reservations and some placed lessons, all
// made through the data model's own operations as the data windows make them.
#include "gen_school.h"

#include <algorithm>
#include <vector>

#include "data/school.h"
#include "data/text.h"

namespace {
struct Shape {
  uint32_t classes, teachers, subjects, rooms, days, hours;
  // Subjects taught jointly to runs of 30 to 39 classes (a whole year's
  // religion or sports), the first ones of the list.
  uint32_t wideGroupSubjects = 0;
};

Shape ShapeOf(SchoolProfile p) {
  switch (p) {
    case SchoolProfile::small:
      return {8, 14, 10, 10, 5, 7};
    case SchoolProfile::medium:
      return {30, 60, 20, 35, 5, 8};
    case SchoolProfile::large:
      return {80, 160, 60, 110, 5, 11};
    case SchoolProfile::limit:
      return {kMaxItems, kMaxItems, kMaxItems, kMaxItems, kMaxDays, kMaxHoursPerDay};
    case SchoolProfile::joint:
      return {151, 200, 60, 130, 5, 10, 6};
    case SchoolProfile::example:
      break;
  }
  return {};
}

template <typename T>
void Shuffle(std::vector<T>& v, SplitMix64& rng) {
  for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng.Below(uint32_t(i))]);
}

// The period: resources come first (with no slots they cost nothing to make),
// then the hours are added day by day at the end, so that every slot is
// appended to the records instead of inserted into them.
void BuildPeriod(uint32_t days, const std::vector<uint32_t>& hoursPerDay) {
  while (Dni->DayCount() < days) Dni->AddDay();
  while (Dni->DayCount() > days) Dni->DeleteDay();
  for (uint32_t d = 0; d < days; ++d)
    for (uint32_t h = Dni->HourCountOfDay(d); h < hoursPerDay[d]; ++h) Dni->days[d].InsertHour(d, h, false);
}

void AppendTeacher(const AnsiString& surname, const AnsiString& firstName, int32_t gapLimit, TColor colour) {
  uint32_t i = Nauczle->Count();
  Nauczle->InsertTeacher(i);
  TNaucz& t = (*Nauczle)[i];
  t.surname = surname;
  t.firstName = firstName;
  t.gapLimit = gapLimit;
  t.colour = colour;
}

void AppendClass(const AnsiString& name, TColor colour) {
  uint32_t i = Oddzialy->Count();
  Oddzialy->InsertClass(i);
  (*Oddzialy)[i].name = name;
  (*Oddzialy)[i].colour = colour;
}

void AppendSubject(const AnsiString& name, TColor colour) {
  uint32_t i = Przedmioty->Count();
  Przedmioty->InsertSubject(i);
  (*Przedmioty)[i].name = name;
  (*Przedmioty)[i].colour = colour;
}

void AppendRoom(const AnsiString& name, TColor colour) {
  uint32_t i = Sale->Count();
  Sale->InsertRoom(i);
  (*Sale)[i].name = name;
  (*Sale)[i].colour = colour;
}

void Pair(uint32_t a, uint32_t b) {
  (*Przedmioty)[a].splitWith = uint8_t(b);
  (*Przedmioty)[b].splitWith = uint8_t(a);
}

void Group(uint32_t subject, std::initializer_list<uint32_t> classes) {
  TGrupaZesp& g = (*Przedmioty)[subject].groups;
  g.AddGroup();
  for (uint32_t c : classes) g.AddToLastGroup(uint8_t(c));
  g.DropLastGroupIfSmall();
}

void Reserve(uint32_t room, uint32_t which, uint8_t kind, uint32_t owner) {
  (*Sale)[room].owner[which] = uint8_t(owner);
  (*Sale)[room].ownerKind[which] = kind;
}

// Sets a cell for the class and its group, as the curriculum window does.
void Assign(uint32_t cls, uint32_t subject, uint32_t hours, uint32_t teacher, uint32_t room) {
  Prog->SetHours(cls, subject, hours);
  if (hours == 0) return;
  if (teacher < Nauczle->Count() && Prog->CanChangeTeacher(teacher, cls, subject))
    Prog->SetTeacher(cls, subject, teacher);
  if (room != kNone) Prog->SetRoom(cls, subject, room);
}

// Lessons are written as the placement transaction leaves them: the subject
// and its room in the class's two records, the class in the teacher's and the
// room's, all at the same slot; a joint group's lesson once for every member,
// a split class's lesson once for each of the two partner subjects. Only where
// everyone is free and nothing bans or locks it.
bool Free(const TDysp& d, uint32_t slot) { return !d[slot].forbidden && d[slot].Count() == 0; }

bool ClassFree(uint32_t cls, uint32_t slot) {
  const TOddz& k = (*Oddzialy)[cls];
  return Free(k.subjects, slot) && !k.lockedCells[slot];
}

bool TeacherFree(uint32_t teacher, uint32_t slot) {
  return teacher < Nauczle->Count() && Free((*Nauczle)[teacher].dysp, slot);
}

uint32_t UsableRoom(uint32_t room, uint32_t slot) {
  return room < Sale->Count() && Free((*Sale)[room].dysp, slot) ? room : kNone;
}

void Put(uint32_t slot, uint32_t cls, uint32_t subject, uint32_t room, uint32_t teacher) {
  TOddz& k = (*Oddzialy)[cls];
  k.subjects[slot].items.Append(uint8_t(subject));
  k.rooms[slot].items.Append(uint8_t(room));
  (*Nauczle)[teacher].dysp[slot].items.Append(uint8_t(cls));
  if (room != kNone) (*Sale)[room].dysp[slot].items.Append(uint8_t(cls));
}

bool JointFree(uint32_t slot, const TUCharWektor& members, uint32_t subject) {
  uint32_t teacher = Prog->Teacher(members[0], subject);
  if (!TeacherFree(teacher, slot)) return false;
  for (uint8_t m : members.data)
    if (!ClassFree(m, slot) || Prog->Teacher(m, subject) != teacher) return false;
  return true;
}

// One lesson of the subject for the class and every other member of its group.
bool PlaceJoint(uint32_t slot, const TUCharWektor& members, uint32_t subject) {
  if (!JointFree(slot, members, subject)) return false;
  uint32_t teacher = Prog->Teacher(members[0], subject);
  uint32_t room = UsableRoom(Prog->Room(members[0], subject), slot);
  for (uint8_t m : members.data) Put(slot, m, subject, room, teacher);
  return true;
}

// A block placed whole within one day for the class and its group, and used
// up in the curriculum as the insertion batch uses it up.
bool PlaceBlock(SplitMix64& rng, const TUCharWektor& members, uint32_t subject, uint32_t length) {
  const uint32_t day = rng.Below(Dni->DayCount());
  const uint32_t hours = Dni->HourCountOfDay(day);
  if (length > hours) return false;
  const uint32_t first = Dni->SlotIndex(day, rng.Below(hours - length + 1));
  for (uint32_t o = 0; o < length; ++o)
    if (!JointFree(first + o, members, subject)) return false;
  for (uint32_t o = 0; o < length; ++o) PlaceJoint(first + o, members, subject);
  Prog->ResetBlockOfLength(length, members[0], subject);
  return true;
}

// The lessons of the cell's blocks that are not used up yet.
uint32_t BlockLessons(uint32_t cls, uint32_t subject) {
  uint32_t n = 0;
  for (uint32_t j = 0; j < 6; ++j)
    if (Prog->Block(cls, subject, j) >= 2) n += Prog->Block(cls, subject, j);
  return n;
}

// One lesson of each of two partner subjects, side by side in the class.
bool PlacePair(uint32_t slot, uint32_t cls, uint32_t p, uint32_t q) {
  uint32_t tp = Prog->Teacher(cls, p), tq = Prog->Teacher(cls, q);
  if (tp == tq || !TeacherFree(tp, slot) || !TeacherFree(tq, slot) || !ClassFree(cls, slot)) return false;
  uint32_t rp = UsableRoom(Prog->Room(cls, p), slot);
  uint32_t rq = UsableRoom(Prog->Room(cls, q), slot);
  if (rq == rp) rq = kNone;
  Put(slot, cls, p, rp, tp);
  Put(slot, cls, q, rq, tq);
  return true;
}

// Places about `percent` of every cell's hours at random slots: blocks whole
// and used up, single lessons only while the hours left still hold the
// blocks not used up (as the data check's block rows want them).
void PlaceSomeLessons(SplitMix64& rng, uint32_t percent) {
  const uint32_t slots = Dni->totalSlots;
  if (slots == 0) return;
  TUCharWektor members;
  for (uint32_t c = 0; c < Oddzialy->Count(); ++c) {
    for (uint32_t p = 0; p < Przedmioty->Count(); ++p) {
      const uint32_t q = (*Przedmioty)[p].splitWith;
      uint32_t hours = Prog->Hours(c, p);
      if (q != kNone) {
        if (q < p || q >= Przedmioty->Count()) continue;  // the pair is placed from its first subject
        hours = std::min(hours, Prog->Hours(c, q));
      }
      (*Przedmioty)[p].groups.GroupOf(uint8_t(c), members);
      if (q == kNone && members.Size() > 1 &&
          *std::min_element(members.data.begin(), members.data.end()) != c)
        continue;  // a group is placed from its first class
      const uint32_t want = (hours * percent + 99) / 100;
      uint32_t placed = 0;
      if (q == kNone) {
        for (uint32_t j = 0; j < 6; ++j) {
          const uint32_t length = Prog->Block(c, p, j);
          if (length < 2 || placed + length > want) continue;
          for (uint32_t tries = 0; tries < 4; ++tries)
            if (PlaceBlock(rng, members, p, length)) {
              placed += length;
              break;
            }
        }
      }
      auto singleFits = [&](uint32_t subject) {
        return placed + 1 + BlockLessons(c, subject) <= Prog->Hours(c, subject);
      };
      for (uint32_t tries = 0; placed < want && tries < 4 * want; ++tries) {
        if (!singleFits(p) || (q != kNone && !singleFits(q))) break;
        uint32_t slot = rng.Below(slots);
        bool ok = q != kNone ? PlacePair(slot, c, p, q) : PlaceJoint(slot, members, p);
        if (ok) ++placed;
      }
    }
  }
}

void AddJob(const AnsiString& name, uint32_t classes, uint32_t slots, uint32_t teachers, uint32_t subjects,
            uint32_t rooms, uint8_t save, TColor colour) {
  uint32_t i = Automat->Count();
  Automat->Insert(i);
  TAuto& a = (*Automat)[i];
  a.name = name;
  a.classes.SetIdentity(classes);
  a.slots.SetIdentity(std::min<uint32_t>(slots, 256));  // a job names slots by one byte
  a.teachers.SetIdentity(teachers);
  a.subjects.SetIdentity(subjects);
  a.rooms.SetIdentity(rooms);
  a.saveToDisk = save;
  a.colour = colour;
}

const char* const kSurnames[] = {
    "Nowak",      "Kowalski",  "Wiśniewski", "Wójcik",    "Kowalczyk", "Kamiński", "Lewandowski", "Zieliński",
    "Szymański",  "Woźniak",   "Dąbrowski",  "Kozłowski", "Jankowski", "Mazur",    "Kwiatkowski", "Krawczyk",
    "Piotrowski", "Grabowski", "Nowakowski", "Pawłowski", "Michalski", "Nowicki",  "Adamczyk",    "Dudek"};
const char* const kFirstNames[] = {"Anna",    "Piotr",      "Maria",  "Krzysztof", "Katarzyna",
                                   "Andrzej", "Małgorzata", "Tomasz", "Agnieszka", "Paweł",
                                   "Barbara", "Michał",     "Ewa",    "Marek"};
const TColor kPalette[] = {0x00FFFF, 0xFFFF00, 0x00FF00, 0xFF00FF, 0xC0C0C0, 0xFFFFFF, 0x80FFFF, 0xFFC0C0};

AnsiString Numbered(const char* stem, uint32_t i) {
  AnsiString t = PL(stem);
  t += ' ';
  t += std::to_string(i + 1);
  return t;
}

void BuildSynthetic(const Shape& shape, SplitMix64& rng) {
  // Subjects and classes before teachers and rooms: every insertion then
  // renumbers only what already exists.
  for (uint32_t p = 0; p < shape.subjects; ++p) AppendSubject(Numbered("Przedmiot", p), kPalette[p % 8]);
  for (uint32_t c = 0; c < shape.classes; ++c) {
    std::string name = std::to_string(c / 26 + 1);
    name += char('a' + c % 26);
    AppendClass(name, kPalette[c % 8]);
  }
  for (uint32_t t = 0; t < shape.teachers; ++t) {
    AnsiString surname = PL(kSurnames[t % 24]);
    if (t >= 24) {
      surname += ' ';
      surname += std::to_string(t / 24 + 1);
    }
    AppendTeacher(surname, PL(kFirstNames[t % 14]), int32_t(rng.Between(2, 12)), kPalette[t % 8]);
  }
  for (uint32_t r = 0; r < shape.rooms; ++r) AppendRoom(std::to_string(100 + r + 1), kPalette[r % 8]);
  BuildPeriod(shape.days, std::vector<uint32_t>(shape.days, shape.hours));
  for (uint32_t d = 0; d < shape.days; ++d) {
    Dni->days[d].colour = kPalette[d % 8];
    for (uint32_t h = 0; h < shape.hours; ++h) Dni->days[d].hours[h].label = std::to_string(h + 1);
  }

  // Partner subjects and groups come before the hours, which then go to the whole group.
  for (uint32_t p = 0; p + 1 < shape.subjects; p += 2)
    if (rng.Percent(10)) Pair(p, p + 1);
  for (uint32_t p = 0; p < shape.wideGroupSubjects; ++p) {
    if ((*Przedmioty)[p].splitWith != kNone) continue;
    for (uint32_t first = 0; first + 30 <= shape.classes;) {
      const uint32_t n = std::min(rng.Between(30, 39), shape.classes - first);
      TGrupaZesp& g = (*Przedmioty)[p].groups;
      g.AddGroup();
      for (uint32_t c = first; c < first + n; ++c) g.AddToLastGroup(uint8_t(c));
      first += n;
    }
  }
  for (uint32_t p = shape.wideGroupSubjects; p < shape.subjects; ++p) {
    if ((*Przedmioty)[p].splitWith != kNone || !rng.Percent(15)) continue;
    for (uint32_t c = 0; c + 1 < shape.classes; c += 2)
      if (rng.Percent(40)) Group(p, {c, c + 1});
  }

  const uint32_t slots = shape.days * shape.hours;
  const uint32_t target = slots * 3 / 4;
  const uint32_t perCell = std::clamp<uint32_t>(2 * target / std::max<uint32_t>(1, shape.subjects), 4, 100);
  const uint32_t perSubject = std::max<uint32_t>(1, shape.teachers / shape.subjects);
  std::vector<uint32_t> order(shape.subjects);
  for (uint32_t p = 0; p < shape.subjects; ++p) order[p] = p;
  for (uint32_t c = 0; c < shape.classes; ++c) {
    Shuffle(order, rng);
    uint32_t total = 0;
    for (uint32_t p : order) {
      if (total >= target) break;
      if (Prog->Hours(c, p) != 0) {  // set already through its group
        total += Prog->Hours(c, p);
        continue;
      }
      uint32_t hours = std::min(rng.Between(1, perCell), target - total);
      uint32_t teacher = shape.teachers > shape.subjects
                             ? (p + shape.subjects * rng.Below(perSubject)) % shape.teachers
                             : p % shape.teachers;
      uint32_t room = rng.Percent(30) ? rng.Below(shape.rooms) : kNone;
      Assign(c, p, hours, teacher, room);
      if (hours >= 3 && rng.Percent(25)) Prog->SetBlock(c, p, 0, 2);
      total += hours;
    }
  }

  for (uint32_t t = 0; t < shape.teachers; ++t)
    if (rng.Percent(30)) (*Nauczle)[t].dysp[Dni->SlotIndex(rng.Below(shape.days), 0)].forbidden = 1;
  for (uint32_t c = 0; c < shape.classes; ++c) {
    if (rng.Percent(10))
      (*Oddzialy)[c].subjects[Dni->SlotIndex(rng.Below(shape.days), shape.hours - 1)].forbidden = 1;
    if (rng.Percent(5)) (*Oddzialy)[c].lockedCells[rng.Below(slots)] = 1;
  }
  for (uint32_t r = 0; r < shape.rooms; ++r) {
    if (rng.Percent(10)) Reserve(r, 0, 2, rng.Below(shape.subjects));
    if (rng.Percent(5)) Reserve(r, 1, 0, rng.Below(shape.teachers));
    if (rng.Percent(5)) (*Sale)[r].dysp[rng.Below(slots)].forbidden = 1;
  }
  PlaceSomeLessons(rng, 40);
  for (uint32_t i = 0; i < 3; ++i) {
    (*Oddzialy)[rng.Below(shape.classes)].retusz.SetText(PL("Wycieczka"), rng.Below(slots));
    (*Nauczle)[rng.Below(shape.teachers)].retusz.SetText(PL("Szkolenie"), rng.Below(slots));
  }
  AddJob(PL("Wszystko"), shape.classes, slots, shape.teachers, shape.subjects, shape.rooms, 0, kYellow);
  AddJob(PL("Połowa klas"), shape.classes / 2, slots, shape.teachers, shape.subjects, shape.rooms, 1,
         0xC0C0C0);
}

// --- The example school -----------------------------------------------------------

struct ExampleSubject {
  const char* name;
  uint8_t hours[4];  // per grade 1..4
  const char* room;  // suggested room, or nullptr
};

const ExampleSubject kExampleSubjects[] = {
    {"Język polski", {4, 4, 4, 5}, nullptr},
    {"Matematyka", {4, 4, 4, 4}, nullptr},
    {"Język angielski", {3, 3, 3, 3}, nullptr},
    {"Język niemiecki", {3, 3, 3, 3}, nullptr},
    {"Historia", {2, 2, 2, 2}, nullptr},
    {"Wiedza o społeczeństwie", {1, 1, 1, 0}, nullptr},
    {"Geografia", {2, 2, 1, 1}, nullptr},
    {"Biologia", {2, 2, 1, 1}, "Pracownia biologiczna"},
    {"Chemia", {2, 2, 1, 1}, "Pracownia chemiczna"},
    {"Fizyka", {2, 2, 2, 1}, "Pracownia fizyczna"},
    {"Informatyka", {1, 1, 0, 0}, "Pracownia komputerowa"},
    {"Wychowanie fizyczne", {3, 3, 3, 3}, "Sala gimnastyczna"},
    {"Religia", {2, 2, 2, 2}, nullptr},
    {"Godzina wychowawcza", {1, 1, 1, 1}, nullptr},
    {"Plastyka", {1, 0, 0, 0}, nullptr},
    {"Muzyka", {1, 0, 0, 0}, nullptr},
    {"Edukacja dla bezpieczeństwa", {0, 1, 0, 0}, nullptr},
    {"Podstawy przedsiębiorczości", {0, 0, 1, 1}, nullptr},
};
constexpr uint32_t kEnglish = 2, kGerman = 3, kPE = 11, kReligion = 12, kTutorHour = 13;

struct ExampleTeacher {
  const char* surname;
  const char* firstName;
  std::initializer_list<uint32_t> subjects;
};

const ExampleTeacher kExampleTeachers[] = {
    {"Kowalska", "Anna", {0}},
    {"Piotrowska", "Magdalena", {0}},
    {"Nowak", "Piotr", {1}},
    {"Grabowski", "Michał", {1}},
    {"Wiśniewska", "Maria", {2}},
    {"Pawłowska", "Zofia", {2}},
    {"Wójcik", "Tomasz", {3}},
    {"Kamińska", "Ewa", {4, 5}},
    {"Lewandowski", "Marek", {6}},
    {"Zielińska", "Katarzyna", {7}},
    {"Szymański", "Andrzej", {8}},
    {"Woźniak", "Krzysztof", {9}},
    {"Dąbrowska", "Joanna", {10}},
    {"Kozłowski", "Paweł", {11}},
    {"Jankowska", "Barbara", {11}},
    {"Mazur", "Stanisław", {12}},
    {"Kwiatkowska", "Agnieszka", {14, 15}},
    {"Krawczyk", "Jan", {16, 17}},
    {"Adamczyk", "Beata", {3}},
};

const char* const kExampleRooms[] = {"101",
                                     "102",
                                     "103",
                                     "104",
                                     "105",
                                     "201",
                                     "202",
                                     "203",
                                     "204",
                                     "205",
                                     "Pracownia fizyczna",
                                     "Pracownia chemiczna",
                                     "Pracownia biologiczna",
                                     "Pracownia komputerowa",
                                     "Sala gimnastyczna",
                                     "Aula"};
const char* const kHourLabels[] = {"8:00-8:45",   "8:55-9:40",   "9:50-10:35",  "10:45-11:30",
                                   "11:50-12:35", "12:45-13:30", "13:40-14:25", "14:35-15:20"};

uint32_t RoomNamed(const char* name) {
  AnsiString n = PL(name);
  for (uint32_t r = 0; r < Sale->Count(); ++r)
    if ((*Sale)[r].name == n) return r;
  return kNone;
}

void BuildExample(SplitMix64& rng) {
  for (const ExampleSubject& s : kExampleSubjects) AppendSubject(PL(s.name), kYellow);
  const char* const letters = "abc";
  for (uint32_t grade = 1; grade <= 4; ++grade)
    for (uint32_t l = 0; l < 3; ++l) AppendClass(std::to_string(grade) + letters[l], kPalette[grade - 1]);
  for (const ExampleTeacher& t : kExampleTeachers) AppendTeacher(PL(t.surname), PL(t.firstName), 4, kYellow);
  for (const char* r : kExampleRooms) AppendRoom(PL(r), kYellow);
  BuildPeriod(5, std::vector<uint32_t>(5, 8));
  for (uint32_t d = 0; d < 5; ++d)
    for (uint32_t h = 0; h < 8; ++h) Dni->days[d].hours[h].label = kHourLabels[h];
  Dni->year = 2001;
  Dni->month = 9;
  Dni->day = 3;
  Dni->showDates = 1;
  Dni->Recompute();

  // English and German share the language hours: each class splits in two.
  Pair(kEnglish, kGerman);
  // Physical education and religion are taught to parallel classes together.
  for (uint32_t grade = 0; grade < 4; ++grade) {
    Group(kPE, {3 * grade, 3 * grade + 1});
    Group(kReligion, {3 * grade, 3 * grade + 1, 3 * grade + 2});
  }

  // Teachers of each subject, in list order; classes go to them in turns.
  std::vector<std::vector<uint32_t>> teachersOf(std::size(kExampleSubjects));
  for (uint32_t t = 0; t < std::size(kExampleTeachers); ++t)
    for (uint32_t p : kExampleTeachers[t].subjects) teachersOf[p].push_back(t);
  for (uint32_t c = 0; c < Oddzialy->Count(); ++c) {
    uint32_t grade = c / 3;
    for (uint32_t p = 0; p < std::size(kExampleSubjects); ++p) {
      const ExampleSubject& s = kExampleSubjects[p];
      if (s.hours[grade] == 0 || Prog->Hours(c, p) != 0) continue;
      uint32_t teacher = p == kTutorHour ? c % Nauczle->Count()
                                         : teachersOf[p][(c / (p == kPE ? 2 : 1)) % teachersOf[p].size()];
      Assign(c, p, s.hours[grade], teacher, s.room ? RoomNamed(s.room) : kNone);
      if (s.hours[grade] >= 4 && p <= 1) Prog->SetBlock(c, p, 0, 2);  // a double lesson of Polish or maths
    }
  }

  // Rooms that belong to their subject.
  for (uint32_t p = 0; p < std::size(kExampleSubjects); ++p)
    if (kExampleSubjects[p].room) Reserve(RoomNamed(kExampleSubjects[p].room), 0, 2, p);
  // The religion teacher comes on Tuesday to Thursday only; nobody uses the hall on Friday's last hour.
  uint32_t religion = teachersOf[kReligion][0];
  for (uint32_t d : {0u, 4u})
    for (uint32_t h = 0; h < 8; ++h) (*Nauczle)[religion].dysp[Dni->SlotIndex(d, h)].forbidden = 1;
  (*Sale)[RoomNamed("Sala gimnastyczna")].dysp[Dni->SlotIndex(4, 7)].forbidden = 1;
  for (uint32_t c = 0; c < 3; ++c) (*Oddzialy)[c].subjects[Dni->SlotIndex(4, 7)].forbidden = 1;

  PlaceSomeLessons(rng, 70);
  // A gap limit below the windows a teacher already has is what the data
  // check repairs: each limit is at least the teacher's windows.
  for (TNaucz& t : Nauczle->items) t.gapLimit = std::max(t.gapLimit, int32_t(t.dysp.CountGaps()));
  (*Oddzialy)[0].retusz.SetText(PL("Wycieczka do Krakowa"), Dni->SlotIndex(4, 0));
  (*Nauczle)[0].retusz.SetText(PL("Rada pedagogiczna"), Dni->SlotIndex(2, 7));
  AddJob(PL("Cała szkoła"), Oddzialy->Count(), Dni->totalSlots, Nauczle->Count(), Przedmioty->Count(),
         Sale->Count(), 0, kYellow);
  AddJob(PL("Klasy pierwsze"), 3, Dni->totalSlots, Nauczle->Count(), Przedmioty->Count(), Sale->Count(), 1,
         0xC0FFC0);
}
}  // namespace

bool ParseProfile(const std::string& name, SchoolProfile& out) {
  for (SchoolProfile p : {SchoolProfile::small, SchoolProfile::medium, SchoolProfile::large,
                          SchoolProfile::limit, SchoolProfile::joint, SchoolProfile::example}) {
    if (name == ProfileName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

const char* ProfileName(SchoolProfile p) {
  switch (p) {
    case SchoolProfile::small:
      return "small";
    case SchoolProfile::medium:
      return "medium";
    case SchoolProfile::large:
      return "large";
    case SchoolProfile::limit:
      return "limit";
    case SchoolProfile::joint:
      return "joint";
    case SchoolProfile::example:
      return "example";
  }
  return "";
}

void GenerateSchool(SchoolProfile profile, uint64_t seed) {
  CreateDataObjects();
  SplitMix64 rng(seed);
  if (profile == SchoolProfile::example)
    BuildExample(rng);
  else
    BuildSynthetic(ShapeOf(profile), rng);
  Prog->modified = 0;
  BumpDataGeneration();
}

// --- The example file's window records --------------------------------------------

namespace {
// The screen the example file is arranged for, and what a window manager adds
// around a window's client area.
constexpr int kScreenWidth = 1600, kScreenHeight = 1000, kTaskBar = 40;
constexpr int kTitleBar = 30, kBorder = 4, kGap = 6;

// The main window's client area: its fixed size with the menu bar.
constexpr int kMainClientWidth = 440, kMainClientHeight = 146;

// The plan grid: a vertical scroll bar and the grid's frame take this much of
// the window's width; every column and row adds a one-pixel line.
constexpr int kGridChrome = 24;
constexpr int kHeaderWidth = 30, kHeaderHeight = 14;  // as the window has them
constexpr int kLabelWidth = 90;                       // "Poniedziałek", "11:50-12:35"
constexpr int kClassHeaderHeight = 30;                // the name and "34 [32]"
constexpr int kSlotHeight = 45;                       // subject, teacher and room
// The timetables' columns: a teacher's surname, a room's name ("Pracownia komputerowa").
constexpr int kTeacherColumn = 100, kRoomColumn = 160;

// The variant list and its rooms as they are designed: their columns (the
// header first), heights and cell colour.
constexpr TColor kAqua = 0xFFFF00;
const std::vector<int32_t> kVariantColumns = {30, 25, 30, 80, 55, 55, 25, 180, 25, 30};
const std::vector<int32_t> kRoomColumns = {30, 45, 180, 25};
constexpr int kVariantHeight = 213, kRoomsHeight = 150;
// The summary's top: below the variant list's frame.
constexpr int kSummaryTop = 2 + kVariantHeight + kTitleBar + kBorder + kGap;
// The plan window's tool buttons end here in its client area; the variant
// list keeps clear of them.
constexpr int kPlanButtonsRight = 472;

// A record's rectangle is the whole window: the client area's size with the frame.
TBoundsRect Place(int left, int top, int width, int height) {
  return {left, top, left + width + 2 * kBorder, top + height + kTitleBar + kBorder};
}
int FrameRight(const TBoundsRect& b) { return b.right; }

// A list window is as wide as its columns with their lines and a scroll bar.
int ListWidth(const std::vector<int32_t>& columns) {
  int w = 21 + columns[0];
  for (size_t i = 1; i < columns.size(); ++i) w += columns[i] + 1;
  return w;
}

TGridLayout ListLayout(const std::vector<int32_t>& columns) {
  TGridLayout g;
  g.DefaultSzerIo = 100;  // the grid's own defaults
  g.DefaultWysIo = 14;
  g.OczkoKolor = kAqua;
  g.colWidths = columns;
  g.rowHeights = {25, 14};
  return g;
}
}  // namespace

TArchiveTrailer ExampleTrailer() {
  TArchiveTrailer t;
  // The main window at its designed place; its record is its frame.
  t.mainWindow = {3, 2, 3 + kMainClientWidth + 2 * kBorder, 2 + kTitleBar + kMainClientHeight + kBorder};

  // The plan below it, the rest of the screen: every class in view at once,
  // so that a slot reads across the whole school in one row.
  const int planTop = t.mainWindow.bottom + kGap;
  const int planWidth = kScreenWidth - 2 * t.mainWindow.left - 2 * kBorder;
  const int planHeight = kScreenHeight - kTaskBar - planTop - kTitleBar - kBorder;
  TWindowLayout& plan = t.Layout(TrailerWindow::ffplan);
  plan.bounds = Place(t.mainWindow.left, planTop, planWidth, planHeight);
  const int classes = int(Oddzialy->Count()), slots = int(Dni->totalSlots);
  const int classWidth =
      std::max(1, (planWidth - kGridChrome - kHeaderWidth - kLabelWidth - 2) / std::max(1, classes) - 1);
  TGridLayout& g = plan.grid;
  g.DefaultSzerIo = classWidth;
  g.DefaultWysIo = kSlotHeight;
  g.colWidths.assign(size_t(classes) + 2, classWidth);
  g.colWidths[0] = kHeaderWidth;
  g.colWidths[1] = kLabelWidth;
  g.rowHeights.assign(size_t(slots) + 2, kSlotHeight);
  g.rowHeights[0] = kHeaderHeight;
  g.rowHeights[1] = kClassHeaderHeight;

  // The variant list and its rooms side by side beside the main window, over
  // the plan's title and menu bars only: the grid stays in view while a
  // variant is chosen.
  TWindowLayout& variants = t.Layout(TrailerWindow::fflistab);
  variants.bounds = Place(t.mainWindow.left + kBorder + kPlanButtonsRight + 2 * kGap, t.mainWindow.top,
                          ListWidth(kVariantColumns), kVariantHeight);
  variants.grid = ListLayout(kVariantColumns);
  TWindowLayout& rooms = t.Layout(TrailerWindow::fflistac);
  rooms.bounds =
      Place(FrameRight(variants.bounds) + kGap, t.mainWindow.top, ListWidth(kRoomColumns), kRoomsHeight);
  rooms.grid = ListLayout(kRoomColumns);

  // The teachers, classes and rooms windows at their designed places, with
  // columns wide enough for their headers ("Liczba okien") and for names.
  struct DataWindow {
    TrailerWindow window;
    int left, top, height;
    std::vector<int32_t> columns;  // the header first
  };
  const DataWindow dataWindows[] = {
      {TrailerWindow::ffnaucz, 40, 188, 245, {36, 110, 90, 90, 90}},
      {TrailerWindow::ffoddz, 62, 214, 249, {30, 180, 90}},
      {TrailerWindow::ffsale, 105, 263, 322, {30, 150, 110, 110, 110, 90}},
  };
  for (const DataWindow& d : dataWindows) {
    TWindowLayout& w = t.Layout(d.window);
    w.bounds = Place(d.left, d.top, ListWidth(d.columns), d.height);
    w.grid.DefaultSzerIo = d.columns.back();
    w.grid.DefaultWysIo = 13;
    w.grid.colWidths = d.columns;
    w.grid.rowHeights = {13, 13};
  }

  // The teacher and room timetables side by side along the bottom of the
  // screen, over the plan's later rows: the plan's class headers and first
  // hours stay in view above them. Their columns hold the teachers'
  // surnames and the rooms' names, their rows a lesson's three lines.
  const int timetableHeight = 330;
  const int timetableTop = kScreenHeight - kTaskBar - timetableHeight - kTitleBar - kBorder;
  const int halfFrame = (kScreenWidth - 2 * t.mainWindow.left - kGap) / 2;
  struct Timetable {
    TrailerWindow window;
    int left;
    int columnWidth;
    int resources;
  };
  const Timetable timetables[] = {
      {TrailerWindow::ffplannaucz, t.mainWindow.left, kTeacherColumn, int(Nauczle->Count())},
      {TrailerWindow::ffplansal, t.mainWindow.left + halfFrame + kGap, kRoomColumn, int(Sale->Count())},
  };
  for (const Timetable& tt : timetables) {
    TWindowLayout& w = t.Layout(tt.window);
    w.bounds = Place(tt.left, timetableTop, halfFrame - 2 * kBorder, timetableHeight);
    TGridLayout& tg = w.grid;
    tg.DefaultSzerIo = tt.columnWidth;
    tg.DefaultWysIo = kSlotHeight;
    tg.colWidths.assign(size_t(tt.resources) + 2, tt.columnWidth);
    tg.colWidths[0] = kHeaderWidth;
    tg.colWidths[1] = kLabelWidth;
    tg.rowHeights.assign(size_t(slots) + 2, kSlotHeight);
    tg.rowHeights[0] = kHeaderHeight;
    tg.rowHeights[1] = kHeaderHeight + 2;  // one line: the surname or the room's name
  }

  // The missing-lessons list at the right edge just above the timetables,
  // clear of the variant lists that a placement in its mode brings up; its
  // columns hold a subject's name, a surname and the shortfall.
  const std::vector<int32_t> missingColumns = {30, 130, 110, 70};
  const int missingHeight = 275;
  TWindowLayout& missing = t.Layout(TrailerWindow::ffkonc);
  const int missingWidth = ListWidth(missingColumns);
  missing.bounds =
      Place(kScreenWidth - t.mainWindow.left - missingWidth - 2 * kBorder,
            timetableTop - kGap - missingHeight - kTitleBar - kBorder, missingWidth, missingHeight);
  missing.grid.DefaultSzerIo = 100;
  missing.grid.DefaultWysIo = 14;
  missing.grid.OczkoKolor = 0xC0C0C0;  // the window's own silver
  missing.grid.colWidths = missingColumns;
  missing.grid.rowHeights = {25, 14};

  // The assignment summary left of the missing-lessons list, which opens it,
  // below the variant lists and above the timetables: the longest subject
  // names ("Edukacja dla bezpieczeństwa") whole, and a teacher's subjects in
  // view at once.
  const std::vector<int32_t> summaryColumns = {30, 200, 100, 100, 100};
  const int summaryWidth = ListWidth(summaryColumns);
  const int summaryHeight = timetableTop - kSummaryTop - kTitleBar - kBorder - kGap;
  TWindowLayout& summary = t.Layout(TrailerWindow::ffmprzydz);
  summary.bounds = Place(missing.bounds.left - kGap - 2 * kBorder - summaryWidth, kSummaryTop, summaryWidth,
                         summaryHeight);
  summary.grid.DefaultSzerIo = 100;
  summary.grid.DefaultWysIo = 14;
  summary.grid.colWidths = summaryColumns;
  summary.grid.rowHeights = {14, 14};

  // The four availability windows, each showing the whole week: the class's
  // and the teacher's (toggles 2 and 3) side by side below the one-cell
  // editor's place and left of the summary, above the timetables; the one
  // the missing-lessons list drives with its marks right above that list,
  // where none of the windows the plan's toggles open covers it; the
  // program's own, which the teachers', classes' and rooms' lists open,
  // right below those lists.
  // Day columns narrow enough for two windows beside each other left of the summary.
  constexpr int kDayColumn = 55;
  const int dayCount = int(Dni->DayCount());
  const int hourRows = Dni->longestDay < Dni->DayCount() ? int(Dni->HourCountOfDay(Dni->longestDay)) : 1;
  TGridLayout week;
  week.DefaultSzerIo = kDayColumn;
  week.DefaultWysIo = 14;
  week.colWidths.assign(size_t(std::max(1, dayCount)) + 1, kDayColumn);
  week.colWidths[0] = 26;
  week.rowHeights.assign(size_t(hourRows) + 1, 14);
  week.rowHeights[0] = 26;  // the date over the day's name
  // The grid's frame and a scroll bar's room on top of its cells, so that no
  // scroll bar is needed.
  int weekWidth = 2, weekHeight = 49 + 2 + 18;
  for (int32_t w : week.colWidths) weekWidth += w + 1;
  for (int32_t h : week.rowHeights) weekHeight += h + 1;
  const int weekTop = timetableTop - kGap - weekHeight - kTitleBar - kBorder;
  const int marksTop = missing.bounds.top - kGap - weekHeight - kTitleBar - kBorder;
  int listsBottom = 0;
  for (const DataWindow& d : dataWindows)
    listsBottom = std::max(listsBottom, t.Layout(d.window).bounds.bottom);
  const struct {
    TrailerWindow window;
    int left, top;
  } weeks[] = {
      {TrailerWindow::ffdyspOddz, t.mainWindow.left, weekTop},
      {TrailerWindow::ffdyspNaucz, t.mainWindow.left + weekWidth + 2 * kBorder + kGap, weekTop},
      {TrailerWindow::ffdyspGdzie, kScreenWidth - t.mainWindow.left - weekWidth - 2 * kBorder, marksTop},
      {TrailerWindow::ffdysp, t.Layout(TrailerWindow::ffnaucz).bounds.left, listsBottom + kGap},
  };
  for (const auto& w : weeks) {
    TWindowLayout& l = t.Layout(w.window);
    l.bounds = Place(w.left, w.top, weekWidth, weekHeight);
    l.grid = week;
  }
  return t;
}
