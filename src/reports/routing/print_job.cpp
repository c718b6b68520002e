/*
 * Runs the print-job form and prints from it. SAA_PJ reads the ports, sets up the copies field and
 * the device choice with each destination beside it, and runs the form; its done callback calls
 * SAAPRINT, which checks the settings and sends the output file copy by copy. Both work on the
 * shared routing settings X_P, where the device is held as seven marks, so the choice outlasts the
 * form.
 */
#include <array>

#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/delivery.h"
#include "reports/routing/output_blocks.h"
#include "reports/routing/ports.h"
#include "reports/routing/routing_procedures.h"

namespace inv::reports {

namespace {

constexpr int MAX_COPIES = 999;
constexpr int FORM_ROWS = 15, FORM_COLS = 71;
// Window columns of a device's name in the left and the right column, and
// the room for its destination beside it.
constexpr int LEFT_NAME = 27, RIGHT_NAME = 48, LEFT_ROOM = 10, RIGHT_ROOM = 18, MARK_OFFSET = 5;
constexpr int NOTE_ROW = 10;

// The device marks in the order of the ports, X_P.DEVMARK1..7.
std::array<rt::Str<1>*, PORT_COUNT> marks() {
  data::PrintRouting& x = data::X_P;
  return {&x.DEVMARK1, &x.DEVMARK2, &x.DEVMARK3, &x.DEVMARK4, &x.DEVMARK5, &x.DEVMARK6, &x.DEVMARK7};
}

// The first selected device (0 for LPT1), -1 when none is.
int selected_device() {
  const auto m = marks();
  for (int i = 0; i < PORT_COUNT; ++i)
    if (m[static_cast<std::size_t>(i)]->clip() == "1") return i;
  return -1;
}

// Choosing a device selects it and clears the other six.
void select_device(int device) {
  const auto m = marks();
  for (int i = 0; i < PORT_COUNT; ++i) *m[static_cast<std::size_t>(i)] = i == device ? "1" : "";
}

// Places count from the field's own corner: LPT1 to LPT3 run down at offset 0, COM1 starts again
// at the top row, 48 - 27 = 21 columns to the right.
std::vector<rt::Picture::Place> device_places() {
  std::vector<rt::Picture::Place> places;
  for (int i = 0; i < PORT_COUNT; ++i)
    places.push_back(i < 3 ? rt::Picture::Place{i, 0} : rt::Picture::Place{i - 3, RIGHT_NAME - LEFT_NAME});
  return places;
}

std::vector<std::string> device_names() { return {PORT_NAMES.begin(), PORT_NAMES.end()}; }

// Each device's destination beside its name; "not set up" greyed.
std::vector<engine::FormText> destination_texts(const PortTable& ports) {
  std::vector<engine::FormText> texts;
  for (int i = 0; i < PORT_COUNT; ++i) {
    const Destination& d = ports[static_cast<std::size_t>(i)];
    // Must match the choice field in SAA_PJ, which starts at row 6, column LEFT_NAME. COM2 (i = 4)
    // gets row 6 + 1 = 7 and column 48 + 5 = 53, one blank after its four-letter name.
    const int row = 6 + (i < 3 ? i : i - 3);
    const int col = (i < 3 ? LEFT_NAME : RIGHT_NAME) + 5;
    const int room = i < 3 ? LEFT_ROOM : RIGHT_ROOM;
    const std::string summary = destination_summary(d);
    std::optional<rt::Attr> attr;
    if (d.kind == Destination::Kind::None) attr = kit::colour(8, 7);
    texts.push_back({row, col, rt::pad(summary, room), attr});
  }
  return texts;
}

}  // namespace

// Device, copies, ports file and output file are tested before the first copy goes out; each
// failure shows its message here, so the caller needs only the result.
bool SAAPRINT() {
  const int device = selected_device();
  if (device < 0) {
    kit::MESSAGE("Choose the device to print on.");
    return false;
  }
  const int copies = data::X_P.COPIES;
  if (copies < 1) {
    kit::MESSAGE("Enter how many copies to print, 1 to " + std::to_string(MAX_COPIES) + ".");
    return false;
  }
  // Read afresh and not taken from the form, so a ports file edited while the form was open counts
  // at the next OK.
  const Ports ports = load_ports();
  if (!ports.problem.empty()) {
    kit::MESSAGE(ports.problem);
    return false;
  }
  OutputBlocks file(output_file());
  if (!file.problem().empty()) {
    kit::MESSAGE(file.problem());
    return false;
  }
  const std::string_view port = PORT_NAMES[static_cast<std::size_t>(device)];
  // Refers into ports, which must therefore live until the last copy is sent.
  const Destination& destination = ports.table[static_cast<std::size_t>(device)];
  for (int copy = 1; copy <= copies; ++copy) {
    const Delivery sent =
        send_to_port(port, destination, file,
                     "Printing copy " + std::to_string(copy) + " of " + std::to_string(copies) + " on " +
                         std::string(port) + "...");
    // The first failure ends the job; copies already sent stay sent. With 3 copies and the second
    // failing, the message begins with "Copy 2 of 3 was not printed."
    if (!sent.ok) {
      const std::string which =
          copies > 1 ? "Copy " + std::to_string(copy) + " of " + std::to_string(copies) + " was not printed.\n" : "";
      kit::MESSAGE(which + sent.message);
      return false;
    }
  }
  return true;
}

void SAA_PJ() {
  // The first print of the run goes to LPT1, one copy.
  if (selected_device() < 0) {
    select_device(0);
    data::X_P.COPIES = 1;
  }
  // The choice field counts from 1, the marks from 0: LPT1 is 1 here, COM4 is 7. The callback
  // below refers to this local, so it must outlive the form's run.
  uint8_t device = static_cast<uint8_t>(selected_device() + 1);
  const Ports ports = load_ports();
  if (!ports.problem.empty()) {
    kit::MESSAGE(ports.problem + " Make it a text file that says where each port prints (F1 tells how).");
    kit::SETKCD(0);
    return;
  }

  engine::FormConfig c;
  c.procedure = "SAA_PJ";
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{5, 5, FORM_ROWS, FORM_COLS}; };
  c.frame = rt::Frame::Double;
  c.texts = {{1, 31, " Print ", std::nullopt},
             {3, 27, "How many copies?", std::nullopt},
             {3, 27, "H", kit::colour(4, 7)},
             {4, 27, "To which device?", std::nullopt}};
  for (engine::FormText& t : destination_texts(ports.table)) c.texts.push_back(std::move(t));
  c.fields = {
      {3, 45, rt::Picture::numeric("#3"), rt::VarRef(data::X_P.COPIES), nullptr, nullptr, ""},
      {6, LEFT_NAME, rt::Picture::radio(device_names(), device_places(), MARK_OFFSET), rt::VarRef(device), nullptr,
       [&device](engine::RecordForm&, bool) {
         // Carries the field's value over to the marks, the only place where SAAPRINT looks for
         // the device.
         select_device(device - 1);
         return true;
       },
       ""},
  };
  c.buttons = {{12, 41, "OK", keys::CTRL_ENTER}, {12, 51, "Cancel", keys::CTRL_ESC}};
  c.keys = {{keys::alt('H'), [](engine::RecordForm& f) { f.go_to(2); }}};
  c.done = [](engine::RecordForm& f) {
    const bool printed = SAAPRINT();
    const int copies = data::X_P.COPIES;
    const std::string note =
        printed ? std::to_string(copies) + (copies == 1 ? " copy" : " copies") + " sent to " +
                      std::string(PORT_NAMES[static_cast<std::size_t>(selected_device())]) + "."
                : "";
    // Written on failure too: the empty note, padded to 71 - 23 = 48 blanks, wipes what an earlier
    // print left there.
    f.window().show(NOTE_ROW, 22, rt::pad(note, FORM_COLS - 23));
    if (!printed) f.go_to(2);
    return false;
  };
  engine::RecordForm(std::move(c)).run();
  kit::SETKCD(0);
}

}  // namespace inv::reports
