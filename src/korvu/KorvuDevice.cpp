/*
 * Builds the request payload of each device command, multi-byte numbers low byte first, sends it
 * over the connection's CRTUTCP object and unpacks the reply at fixed offsets. Ordinary commands
 * go through Request, which copies the reply into a vector; file chunks, upgrade progress and
 * gateway frames call the connection directly. Argument checks come before the exchange, so a
 * refused call sends nothing. An exchange failure is returned as it is, ahead of any reading of
 * the reply. A status word from the device is either the method's result or handed out through a
 * pointer beside KORVU_OK, depending on the command, so callers must know which of the two they
 * have.
 */
#include "KorvuDevice.h"

#include "KorvuFrame.h"
#include "KorvuSecrets.h"
#include "ReplyRules.h"

#include <algorithm>
#include <cstring>

using namespace korvu;

namespace {

// Limits names and passwords both in requests and in received account entries, where it is checked
// before the bytes are copied into the caller's record.
constexpr size_t kCredentialMax = 65;

void Append(std::vector<uint8_t>& out, const uint8_t* bytes, size_t length)
{
    // With length 0 bytes may be null: optional parts can be passed without a check at the call.
    if (length)
        out.insert(out.end(), bytes, bytes + length);
}

void AppendLe16(std::vector<uint8_t>& out, uint16_t value)
{
    // Low byte first, whatever the host's byte order: 1024 (0x0400) goes out as 00 04.
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Items go out as id, length, bytes; false when an item's bytes are missing.
bool AppendItems(std::vector<uint8_t>& out, uint8_t count, const SettingItem* items)
{
    // A null list is accepted only together with a count of 0.
    if (count && !items)
        return false;
    for (uint8_t i = 0; i < count; ++i) {
        // Items before the faulty one are already in out by now, so a caller that gets false must
        // drop the payload.
        if (items[i].length && !items[i].data)
            return false;
        out.push_back(items[i].id);
        out.push_back(items[i].length);
        Append(out, items[i].data, items[i].length);
    }
    return true;
}

// The status word a reply starts with; a reply too short to hold one is a bad reply.
int LeadingStatus(const uint8_t* reply, size_t length)
{
    return length < 2 ? KORVU_E_BAD_REPLY : ReadLe16(reply);
}

// A name field of the information commands: one length byte, then the bytes.
bool AppendName(std::vector<uint8_t>& out, const char* name)
{
    // A null name is sent as an empty one: a single 0 byte.
    size_t length = name ? std::strlen(name) : 0;
    // The length must fit its one byte; without this check a name of 256 bytes would announce 0.
    if (length > 255)
        return false;
    out.push_back(static_cast<uint8_t>(length));
    Append(out, reinterpret_cast<const uint8_t*>(name), length);
    return true;
}

} // namespace

int CKorvuDevice::Request(uint16_t command, const std::vector<uint8_t>& payload,
                          std::vector<uint8_t>& reply)
{
    // The reply area is not cleared first: only the bytes the reply wrote are kept.
    uint8_t buffer[KORVU_MAX_REPLY];
    size_t length = 0;
    int rc = m_rtu->Request(command, payload.data(), payload.size(), buffer, sizeof(buffer),
                            &length);
    // On failure the vector is emptied, so nothing from an earlier exchange can be taken for this
    // reply.
    if (rc == KORVU_OK)
        reply.assign(buffer, buffer + length);
    else
        reply.clear();
    return rc;
}

int CKorvuDevice::StatusOnly(uint16_t command, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> reply;
    int rc = Request(command, payload, reply);
    // The reply is judged only after a completed exchange; a failed one has left it empty.
    return rc != KORVU_OK ? rc : StatusOnlyRule(reply.data(), reply.size());
}

int CKorvuDevice::StatusAsResult(uint16_t command, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> reply;
    int rc = Request(command, payload, reply);
    return rc != KORVU_OK ? rc : StatusAsResultRule(reply.data(), reply.size());
}

int CKorvuDevice::TimeSync(const DeviceDateTime& time)
{
    // Each one-byte field is the low byte of the record's field; the day of week is not sent.
    std::vector<uint8_t> payload{0};
    // The payload is 10 bytes: the leading 0, the year in two, five single bytes and the
    // milliseconds in two. The year 2024 (0x07E8) goes out as E8 07.
    AppendLe16(payload, time.year);
    for (uint16_t field : {time.month, time.day, time.hour, time.minute, time.second})
        payload.push_back(static_cast<uint8_t>(field & 0xFF));
    AppendLe16(payload, time.milliseconds);
    return StatusOnly(30001, payload);
}

int CKorvuDevice::CheckDeviceStatus(uint8_t query, uint8_t* state)
{
    std::vector<uint8_t> reply;
    int rc = Request(30004, {query}, reply);
    if (rc != KORVU_OK)
        return rc;
    // The status is judged before the length needed for the state, so a refusal too short to carry
    // a state still returns the rule's own code.
    rc = StatusOnlyRule(reply.data(), reply.size());
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() < 4)
        return KORVU_E_BAD_REPLY;
    if (state)
        *state = reply[3];
    return KORVU_OK;
}

int CKorvuDevice::ItemsRequest(uint16_t command, uint16_t count, const uint8_t* items,
                               size_t itemSize, size_t replySize, std::vector<uint8_t>& reply)
{
    if (count && !items)
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> payload{0};
    AppendLe16(payload, count);
    Append(payload, items, size_t(count) * itemSize);
    int rc = Request(command, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    // Demanding the exact size lets callers index the reply by item without further checks.
    return reply.size() == replySize ? KORVU_OK : KORVU_E_BAD_REPLY;
}

int CKorvuDevice::RequestStatus(uint16_t command, const std::vector<uint8_t>& payload,
                                std::vector<uint8_t>& reply)
{
    int rc = Request(command, payload, reply);
    // The status word stays in reply, so the command's own data start at byte 2.
    return rc != KORVU_OK ? rc : LeadingStatus(reply.data(), reply.size());
}

int CKorvuDevice::RequestChunk(uint16_t command, const uint8_t* fields, size_t fieldsLength,
                               const uint8_t* data, size_t dataLength, const uint8_t** reply,
                               size_t* replyLength)
{
    int rc = m_rtu->RequestInPlace(command, fields, fieldsLength, data, dataLength, reply,
                                   replyLength);
    if (rc != KORVU_OK)
        return rc;
    // The reply area every other request copies into.
    if (*replyLength > KORVU_MAX_REPLY)
        return KORVU_E_BAD_REPLY;
    // *reply still begins with the status word; the fields of a chunk reply follow from byte 2.
    return LeadingStatus(*reply, *replyLength);
}

int CKorvuDevice::UpgradeModelInfo(uint16_t count, const uint8_t* items, uint16_t* status)
{
    std::vector<uint8_t> reply;
    int rc = ItemsRequest(30007, count, items, 4, 2, reply);
    // The device's word goes only to *status: the method returns KORVU_OK for a well-formed
    // two-byte reply even when that word is nonzero.
    if (rc == KORVU_OK && status)
        *status = ReadLe16(reply.data());
    return rc;
}

int CKorvuDevice::GetFwUpgradePercentage(uint8_t* payload)
{
    uint8_t buffer[KORVU_PROGRESS_PAYLOAD];
    size_t length = 0;
    // A payload longer than the caller's area is refused whole (2004), nothing copied.
    int rc = m_rtu->ReceiveProgress(buffer, sizeof(buffer), &length);
    if (rc != KORVU_OK)
        return rc;
    // A nonzero second byte is answered with a keep-alive. Its result becomes the method's result,
    // but the progress already received is still copied out below.
    if (length >= 2 && buffer[1] != 0)
        rc = m_rtu->SendKeepAlive();
    // The length is not reported, so the caller's area must hold KORVU_PROGRESS_PAYLOAD bytes, and
    // bytes beyond a shorter payload keep their old content.
    if (payload && length)
        std::memcpy(payload, buffer, length);
    return rc;
}

int CKorvuDevice::ReadChannelStatus(uint8_t first, uint8_t second, uint16_t* value, uint8_t* data)
{
    std::vector<uint8_t> reply;
    int rc = Request(30100, {first, second}, reply);
    if (rc != KORVU_OK)
        return rc;
    // Covers the fixed part, status through byte 12, so the reads at bytes 2 to 4 need no check of
    // their own.
    if (reply.size() < 13)
        return KORVU_E_BAD_REPLY;
    uint16_t status = ReadLe16(reply.data());
    // A nonzero device status is the result itself, and value and data are left untouched.
    if (status != 0)
        return status;
    if (value)
        *value = ReadLe16(&reply[3]);
    // The data after byte 13 fit KORVU_CHANNEL_DATA_MIN: a reply payload holds at most 4386.
    if (reply[2] != 1 && data && reply.size() > 13)
        std::memcpy(data, &reply[13], std::min<size_t>(reply.size() - 13, KORVU_CHANNEL_DATA_MIN));
    return KORVU_OK;
}

int CKorvuDevice::WriteChannelStatus(uint16_t count, const uint8_t* items, uint16_t* results)
{
    std::vector<uint8_t> reply;
    int rc = ItemsRequest(30101, count, items, 8, size_t(count) * 2, reply);
    // ItemsRequest has ensured count * 2 reply bytes, so the result of item 3 is read from bytes 6
    // and 7. After a failure the loop does not run and results stays as it was.
    for (uint16_t i = 0; rc == KORVU_OK && results && i < count; ++i)
        results[i] = ReadLe16(&reply[size_t(i) * 2]);
    return rc;
}

int CKorvuDevice::GetFileAttribute(const char* name, KorvuFileAttribute* attribute)
{
    std::vector<uint8_t> payload;
    if (!AppendName(payload, name))
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> reply;
    int rc = Request(30005, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() != 5)
        return KORVU_E_BAD_REPLY;
    if (attribute) {
        // The value sits after the first two reply bytes, the flag in the last of the five.
        attribute->value = ReadLe16(&reply[2]);
        attribute->flag = reply[4];
    }
    return KORVU_OK;
}

int CKorvuDevice::SetFileAttribute(const char* name, const KorvuFileAttribute* attribute)
{
    if (!attribute)
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> payload;
    // Here the value and flag go before the name, whose length byte is then the fourth byte of the
    // payload.
    AppendLe16(payload, attribute->value);
    payload.push_back(attribute->flag);
    if (!AppendName(payload, name))
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> reply;
    int rc = Request(30006, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    return reply.size() == 2 ? KORVU_OK : KORVU_E_BAD_REPLY;
}

int CKorvuDevice::ListCommand(uint16_t command, const std::vector<uint8_t>& payload,
                              const ListShape& shape, void* record, size_t shortBelow)
{
    // Checked before the request, so a command that changes the device is not carried out when its
    // answer has nowhere to go.
    if (!record)
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> reply;
    int rc = Request(command, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    // Separates a very short reply from the errors of ListRule; the default of 0 switches the
    // check off, since no size is below 0.
    if (reply.size() < shortBelow)
        return KORVU_E_LIST_SHORT;
    return ListRule(reply.data(), reply.size(), shape, static_cast<uint8_t*>(record));
}

int CKorvuDevice::IecGetInfo(KorvuIecInfo* info)
{
    return ListCommand(30011, {}, {4, 8, KORVU_LIST_LIMIT, 4, true}, info);
}

int CKorvuDevice::IecGetInfoByIxl(KorvuIecInfoByIxl* info)
{
    return ListCommand(30015, {}, {4, 265, KORVU_LIST_LIMIT, 4, true}, info, 4);
}

int CKorvuDevice::GetConfigErrors(KorvuConfigErrors* errors)
{
    if (!errors)
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> reply;
    int rc = Request(30014, {}, reply);
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() < 2)
        return KORVU_E_LIST_SHORT;
    size_t count = ReadLe16(reply.data());
    // The record has room for a limited number of entries, so the count from the device must be
    // bounded before it sizes the copy.
    if (count > KORVU_LIST_LIMIT)
        return KORVU_E_LIST_COUNT;
    // Bytes after the entries are allowed, entries missing from the reply are not.
    if (reply.size() < 2 + count * 6)
        return KORVU_E_BAD_REPLY;
    // The count word and the 6-byte entries are copied in one piece, so the record must keep the
    // wire layout without padding. A count of 3 copies 20 bytes; entries beyond it keep their old
    // content.
    std::memcpy(errors, reply.data(), 2 + count * 6);
    return KORVU_OK;
}

int CKorvuDevice::SystemLogGetEnable(KorvuSystemLogEnableList* list)
{
    return ListCommand(30012, {}, {6, 14, KORVU_LIST_LIMIT, 6, true}, list);
}

int CKorvuDevice::SystemLogSetEnable(const KorvuSystemLogSetting& setting)
{
    if (setting.count > KORVU_LIST_LIMIT)
        return KORVU_E_BAD_REPLY; // more entries than the record holds: nothing to send
    std::vector<uint8_t> payload;
    AppendLe16(payload, setting.count);
    // The entries lie back to back in the record and go out as one block: two of them add 30 bytes
    // after the count word.
    Append(payload, &setting.entries[0][0], size_t(setting.count) * 15);
    // The setting is const, yet the answer is written where its result points; a null result is
    // refused by ListCommand before sending.
    return ListCommand(30013, payload, {6, 4, KORVU_LIST_LIMIT, 4, true}, setting.result);
}

int CKorvuDevice::GetVopcLogRetrieveFileIndex(const KorvuVopcLogQuery& query)
{
    // The same limit bounds the entries read from the query here and is handed on in the shape for
    // the reply list.
    if (query.count > KORVU_VOPC_LIST_LIMIT)
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> payload;
    AppendLe16(payload, query.count);
    Append(payload, &query.entries[0][0], size_t(query.count) * 8);
    return ListCommand(30016, payload, {4, 4, KORVU_VOPC_LIST_LIMIT, 4, true}, query.result);
}

int CKorvuDevice::GetConfigReleaseDate(uint8_t* date)
{
    std::vector<uint8_t> reply;
    // KORVU_OK from RequestStatus means at least the two status bytes came, so size() - 2 below
    // cannot wrap around.
    int rc = RequestStatus(30017, {}, reply);
    if (rc != KORVU_OK)
        return rc;
    if (date) {
        // A shorter reply gives what it holds; the rest of the record is zero.
        size_t length = std::min<size_t>(reply.size() - 2, KORVU_RELEASE_DATE_SIZE);
        std::memset(date, 0, KORVU_RELEASE_DATE_SIZE);
        if (length)
            std::memcpy(date, &reply[2], length);
    }
    return KORVU_OK;
}

int CKorvuDevice::CheckDeviceMacExist(const KorvuMacAddress& mac, uint16_t* result)
{
    std::vector<uint8_t> reply;
    int rc = Request(30701, std::vector<uint8_t>(mac.bytes, mac.bytes + 6), reply);
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() < 2)
        return KORVU_E_BAD_REPLY;
    // The word is the answer to the question, not an error code, so it is not returned as the
    // result.
    if (result)
        *result = ReadLe16(reply.data());
    return KORVU_OK;
}

int CKorvuDevice::Credential(uint16_t command, uint8_t mode, uint8_t nameLength,
                             uint8_t passwordLength, const char* name, const char* password,
                             uint16_t* status)
{
    // Checked first because these lengths decide how many bytes are read from the caller's
    // pointers.
    if (nameLength > kCredentialMax || passwordLength > kCredentialMax)
        return KORVU_E_BAD_REPLY;
    if ((nameLength && !name) || (passwordLength && !password))
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> payload{mode, nameLength, passwordLength};
    Append(payload, reinterpret_cast<const uint8_t*>(name), nameLength);
    Append(payload, reinterpret_cast<const uint8_t*>(password), passwordLength);
    // In mode 2 the name and password are XORed with one mask byte. The loop starts at 3 because
    // the mode and the two lengths must stay readable.
    if (mode == 2) {
        uint8_t mask = LoginMask();
        for (size_t i = 3; i < payload.size(); ++i)
            payload[i] ^= mask;
    }
    std::vector<uint8_t> reply;
    int rc = Request(command, payload, reply);
    // Wiped straight after the exchange, ahead of the returns below, so a failed request clears
    // the credentials as well.
    Wipe(payload.data(), payload.size());
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() != 2)
        return KORVU_E_BAD_REPLY;
    uint16_t word = ReadLe16(reply.data());
    if (status)
        *status = word;
    // The word is both stored and returned: a caller sees a nonzero device status as the result
    // even without a status pointer.
    return word;
}

int CKorvuDevice::GetUserNamePwd(uint8_t selector, uint16_t* count, AccountEntry* entries)
{
    std::vector<uint8_t> reply;
    int rc = Request(30401, {selector}, reply);
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() < 4)
        return KORVU_E_BAD_REPLY;
    uint16_t status = ReadLe16(reply.data());
    if (status != 0) {
        Wipe(reply.data(), reply.size());
        return status;
    }
    uint8_t mode = reply[2];
    uint8_t announced = reply[3];
    // This is the number the device announced. Fewer entries are filled when the reply ends early
    // or announces more than KORVU_ACCOUNT_ENTRIES, and those not reached keep the caller's
    // content.
    if (count)
        *count = announced;
    uint8_t mask = LoginMask();
    size_t at = 4;
    rc = KORVU_OK;
    for (size_t i = 0; entries && i < announced && i < KORVU_ACCOUNT_ENTRIES; ++i) {
        // at starts at 4 in a reply of at least 4 bytes and advances only over bytes checked to be
        // there, so the subtraction cannot wrap.
        if (reply.size() - at < 2)
            break;
        uint8_t a = reply[at], b = reply[at + 1];
        // Must come before the copies below, whose sizes are these two bytes from the device.
        if (a > kCredentialMax || b > kCredentialMax) {
            rc = KORVU_E_BAD_REPLY;
            break;
        }
        // Lengths of 5 and 8 need 13 more bytes after the two length bytes; the next entry then
        // starts 15 bytes on.
        if (reply.size() - at - 2 < size_t(a) + b)
            break;
        AccountEntry& entry = entries[i];
        // Cleared first, so whatever follows a shorter name or password in its field is zero.
        std::memset(&entry, 0, sizeof(entry));
        entry.nameLength = a;
        entry.passwordLength = b;
        std::memcpy(entry.name, &reply[at + 2], a);
        std::memcpy(entry.password, &reply[at + 2 + a], b);
        // XOR undoes itself, so applying the mask byte again restores the text, as Credential
        // applies it on the way out.
        if (mode == 2) {
            for (size_t k = 0; k < a; ++k)
                entry.name[k] = static_cast<char>(entry.name[k] ^ mask);
            for (size_t k = 0; k < b; ++k)
                entry.password[k] = static_cast<char>(entry.password[k] ^ mask);
        }
        at += 2 + size_t(a) + b;
    }
    // Reached from the early breaks too, so the received credentials are wiped whether or not the
    // list was complete.
    Wipe(reply.data(), reply.size());
    return rc;
}

int CKorvuDevice::SetNetworkSetting(uint8_t flag, uint8_t count, const SettingItem* items,
                                    uint16_t* status)
{
    std::vector<uint8_t> payload{flag};
    // A nonzero flag carries no items.
    if (flag == 0 && !AppendItems(payload, count, items))
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> reply;
    int rc = Request(30601, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() != 2)
        return KORVU_E_BAD_REPLY;
    // A nonzero word is not turned into an error: it reaches the caller only through status.
    if (status)
        *status = ReadLe16(reply.data());
    return KORVU_OK;
}

int CKorvuDevice::SetString(uint8_t count, const SettingItem* items, uint16_t* results)
{
    // The item count leads the payload here, whereas SetNetworkSetting sends its items without
    // one.
    std::vector<uint8_t> payload{count};
    if (!AppendItems(payload, count, items))
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> reply;
    int rc = Request(30602, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    // Two result bytes per item, so three items need a reply of exactly 6 bytes.
    if (reply.size() != size_t(count) * 2)
        return KORVU_E_BAD_REPLY;
    for (uint8_t i = 0; results && i < count; ++i)
        results[i] = ReadLe16(&reply[size_t(i) * 2]);
    return KORVU_OK;
}

int CKorvuDevice::SendCmdDirectly(uint16_t command, const uint8_t* payload, uint32_t payloadLength,
                                  uint8_t* reply, uint32_t* replyLength)
{
    if (payloadLength > KORVU_MAX_REQUEST_PAYLOAD)
        return KORVU_E_BAD_REPLY;
    if (payloadLength && !payload)
        return KORVU_E_INTERNAL;
    std::vector<uint8_t> answer;
    int rc = Request(command, std::vector<uint8_t>(payload, payload + payloadLength), answer);
    if (rc != KORVU_OK)
        return rc;
    // A reply without room for a status word counts as an unsupported command here, not as a bad
    // reply as in RequestStatus.
    if (answer.size() < 2)
        return KORVU_E_NOT_SUPPORTED;
    // The reply and its length are handed out before the status is judged, so the caller can
    // inspect them after an error status too. The reply area must hold up to KORVU_MAX_REPLY
    // bytes.
    if (replyLength)
        *replyLength = static_cast<uint32_t>(answer.size());
    if (reply)
        std::memcpy(reply, answer.data(), std::min<size_t>(answer.size(), KORVU_MAX_REPLY));
    uint16_t status = ReadLe16(answer.data());
    if (status == 0)
        return KORVU_OK;
    // These two statuses keep their meaning; any other nonzero one becomes KORVU_E_BAD_REPLY, and
    // the original word is then found in the first two bytes of reply.
    if (status == KORVU_E_NOT_SUPPORTED || status == KORVU_E_BUSY)
        return status;
    return KORVU_E_BAD_REPLY;
}

int CKorvuDevice::SendCmdByGateway(const uint8_t* mac, const uint8_t* frame, uint32_t frameLength,
                                   uint8_t* reply, uint32_t* replyLength)
{
    // Unlike in SendCmdDirectly the reply area is required: the answer is received straight into
    // it, with KORVU_MAX_REPLY given as its size.
    if (!mac || (frameLength && !frame) || !reply)
        return KORVU_E_INTERNAL;
    size_t length = 0;
    int rc = m_rtu->ForwardByGateway(frame, frameLength, mac, reply, KORVU_MAX_REPLY, &length);
    // *replyLength is set only on success, so after a failure it still holds the caller's value.
    if (rc == KORVU_OK && replyLength)
        *replyLength = static_cast<uint32_t>(length);
    return rc;
}
