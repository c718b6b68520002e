// The kit's file manager: procedures take a handle, ask for the files they
// need and hand them back; a file is opened once however many handles hold it
// and closed when the last holder lets it go. Around a child program every
// open file is closed and afterwards reopened at the record it was on.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/kit/boxes.h"
#include "platform/kit/file_manager.h"
#include "platform/runtime/records/record_file.h"

namespace inv::kit {

namespace {

// The handle PROGEXIT's CFM_EXIT names: it closes every file the manager holds.
constexpr const char* FINAL_EXIT = "C_FilMgr";

struct Held {
  rt::RecordFile* file;
  std::set<int> handles;
  bool opened_here;  // a file someone else opened is left open
};

struct Remembered {
  int32_t pointer = 0;
  int key = -1;
  bool backward = false;  // read with previous(): the position lies before the record
  rt::KeyValue value;
  rt::RecordCopy buffer;  // finding the position again reads records: the buffer gets back what it held
};

struct SavedFile {
  rt::RecordFile* file;
  std::string label;
  int number;
};

struct Manager {
  int last_handle = 0;
  std::map<int, std::string> handles;  // handle -> procedure
  std::vector<Held> held;
  std::vector<KnownFile> known;
  std::map<rt::RecordFile*, Remembered> remembered;
  std::vector<SavedFile> saved;  // closed by CFM_SAVE, reopened by CFM_REOPEN
};

Manager& manager() {
  static Manager m;
  return m;
}

void release(Held& h) {
  if (h.opened_here && h.file->is_open()) h.file->close();
  manager().remembered.erase(h.file);
  auto& saved = manager().saved;
  saved.erase(
      std::remove_if(saved.begin(), saved.end(), [&](const SavedFile& s) { return s.file == h.file; }),
      saved.end());
}

void remember(rt::RecordFile& file) {
  Remembered r{file.pointer(), file.sequence_key(), file.read_backward(), {}, rt::RecordCopy(file.def(), file.buffer())};
  // The key value comes from the record as stored: the buffer may hold edits.
  if (r.pointer != 0 && r.key >= 0) {
    auto v = file.stored_key(r.pointer, rt::Key{&file.def(), r.key});
    if (file.error() == 0)
      r.value = std::move(v);
    else
      r.key = -1;
  }
  manager().remembered.insert_or_assign(&file, std::move(r));
}

void reopen(rt::RecordFile& file) {
  auto it = manager().remembered.find(&file);
  if (it == manager().remembered.end()) return;
  const Remembered r = std::move(it->second);
  manager().remembered.erase(it);
  if (!file.is_open()) {
    file.open();
    if (file.error() != 0) WARNFS(file);
  }
  if (r.pointer == 0) return;
  if (r.key >= 0) {
    // Back beside the record last read, on the side the reading went, so
    // next() or previous() goes on where it was.
    rt::Key key{&file.def(), r.key};
    file.reset(key, r.value, r.pointer);
    if (r.backward) {
      r.buffer.restore(file.buffer());
      return;
    }
    file.next();
    // Deleted meanwhile: stand before its successor instead.
    if (file.error() != 0 || file.pointer() != r.pointer) file.reset(key, r.value, r.pointer);
  } else {
    file.get(r.pointer);
  }
  r.buffer.restore(file.buffer());
}

}  // namespace

int CFM_INIT(const std::string& procedure) {
  auto& m = manager();
  m.handles[++m.last_handle] = procedure;
  return m.last_handle;
}

void CFM_CHECK(rt::RecordFile& file, const std::string& /*logical_name*/, int handle,
               const std::string& procedure) {
  auto& m = manager();
  m.handles.try_emplace(handle, procedure);
  // Working storage has no disk name: held, never opened.
  bool open_it = !file.is_open() && !file.disk_name().empty();
  if (open_it) {
    file.open_or_create();
    if (file.error() != 0) WARNFS(file);
  }
  for (auto& h : m.held)
    if (h.file == &file) {
      h.handles.insert(handle);
      h.opened_here = h.opened_here || open_it;  // held but closed meanwhile: ours to close now
      return;
    }
  m.held.push_back({&file, {handle}, open_it});
}

void CFM_EXIT(const std::string& procedure, int handle) {
  auto& m = manager();
  if (procedure == FINAL_EXIT) {
    for (auto& h : m.held) release(h);
    m.held.clear();
    m.handles.clear();
    return;
  }
  m.handles.erase(handle);
  for (auto it = m.held.begin(); it != m.held.end();) {
    it->handles.erase(handle);
    if (it->handles.empty()) {
      release(*it);
      it = m.held.erase(it);
    } else {
      ++it;
    }
  }
}

void CFM_SAVE() {
  auto& m = manager();
  std::vector<SavedFile> open;
  for (const auto& k : m.known)
    if (k.file->is_open()) open.push_back({k.file, k.label, k.number});
  for (const auto& h : m.held) {
    bool listed = std::any_of(open.begin(), open.end(), [&](const SavedFile& s) { return s.file == h.file; });
    if (!listed && h.file->is_open()) open.push_back({h.file, h.file->label(), 0});
  }
  for (const auto& s : open) {
    CFM_FILE(*s.file, s.label, 2, s.number);
    CFM_FILE(*s.file, s.label, 3, s.number);
    m.saved.push_back(s);
  }
}

void CFM_REOPEN() {
  auto saved = std::move(manager().saved);
  manager().saved.clear();
  for (const auto& s : saved) CFM_FILE(*s.file, s.label, 1, s.number);
}

std::string CFM_FILE(rt::RecordFile& file, const std::string& label, int operation, int file_number) {
  switch (operation) {
    case 0: {
      auto& known = manager().known;
      auto it = std::find_if(known.begin(), known.end(),
                             [&](const KnownFile& k) { return k.number == file_number; });
      if (it != known.end())
        *it = {file_number, label, &file};
      else
        known.insert(std::upper_bound(known.begin(), known.end(), file_number,
                                      [](int n, const KnownFile& k) { return n < k.number; }),
                     {file_number, label, &file});
      return {};
    }
    case 1:
      reopen(file);
      return {};
    case 2:
      if (file.is_open()) remember(file);
      return {};
    case 3:
      if (file.is_open()) file.close();
      return {};
    case 4:
      return file.disk_name();
    default:
      return {};
  }
}

const std::vector<KnownFile>& known_files() { return manager().known; }

}  // namespace inv::kit
