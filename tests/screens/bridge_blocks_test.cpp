// Block 16 of the saved game: the main screen's words, the event line and the message log. An
// empty line makes the 3,645-byte block and loads empty; a full 127-character text comes back;
// the saved view centre is read and dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "screens/bridge_blocks.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "screens/view_state.h"

namespace {

std::vector<uint8_t> SaveBlock16() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    SaveBridgeState(io);
    return bytes;
}

bool LoadBlock16(const std::vector<uint8_t>& bytes) {
    FieldReader io(bytes);
    return LoadBridgeState(io) && io.Remaining() == 0;
}

TEST(BridgeBlock, EventLineTextsAndTheDroppedViewCentre) {
    MessageLogReset();
    ClearEventLine();
    const std::vector<uint8_t> empty = SaveBlock16();
    EXPECT_EQ(empty.size(), 3645u);
    std::strcpy(EventLine.buffer, "stale");
    EventLine.text = EventLine.buffer;
    ASSERT_TRUE(LoadBlock16(empty));
    EXPECT_TRUE(EventLine.text == nullptr || EventLine.text[0] == '\0');

    const std::string full(127, 'q');
    std::strcpy(EventLine.buffer, full.c_str());
    EventLine.text = EventLine.buffer;
    const int32_t centreX = ViewCentreX, centreY = ViewCentreY;
    ViewCentreX = centreX + 40;
    ViewCentreY = centreY - 40;
    const std::vector<uint8_t> withText = SaveBlock16();
    EXPECT_EQ(withText.size(), 3645u + 128);
    ViewCentreX = centreX;
    ViewCentreY = centreY;
    ClearEventLine();
    ASSERT_TRUE(LoadBlock16(withText));
    ASSERT_NE(EventLine.text, nullptr);
    EXPECT_EQ(std::string(EventLine.text), full);
    EXPECT_EQ(ViewCentreX, centreX);
    EXPECT_EQ(ViewCentreY, centreY);
    ClearEventLine();
    MessageLogReset();
}

}  // namespace
