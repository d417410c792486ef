/*
 * Clears the timeout, posts the text through InfoMessage, then sets the box's captions.
 */
#include "ui/help_box.h"

#include "engine/messages.h"
#include "engine/text_box.h"

void ShowHelpText(const char* text) {
    TextBoxTimeout = 0;
    InfoMessage("%s", text ? text : "");
    SetTextBoxText("What does this do?", "--Press any Key to Continue--");
}
