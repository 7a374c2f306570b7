/*
 * Turns the server's stored address into dotted text through IPv4ToText.
 */
#include "VOPCServerEntry.h"

#include "IPv4Text.h"

void CVOPCServerEntry::FormatIp(QString& text) const
{
    IPv4ToText(IP, text);
}
