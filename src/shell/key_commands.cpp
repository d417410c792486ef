#include "shell/key_commands.h"

#include "ui/text_input.h"

uint32_t KeyCommand(uint32_t type) {
    if (IsTextInputActive()) {
        TextInputKey(type);
        return 1;
    }
    return 0;
}
