/*
 * Saves a value's type and raw bytes on construction and writes them back on destruction, whatever
 * the test did in between. A value that was missing is deleted again, and so is its key if that
 * was missing too. Each operation opens the key for itself, so no handle stays open during the
 * test.
 */
#include "RegistryValueGuard.h"
#include "ScopedRegKey.h"

RegistryValueGuard::RegistryValueGuard(HKEY root, const std::string& subKey, const std::string& valueName)
    : root_(root), subKey_(subKey), valueName_(valueName)
{
    ScopedRegKey key;
    // Kept apart from existed_, as the key may be there without the value; only a key that was
    // missing is removed at the end.
    keyExisted_ = RegOpenKeyExA(root_, subKey_.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
    existed_ = Read(&type_, &bytes_);
}

RegistryValueGuard::~RegistryValueGuard()
{
    if (existed_) {
        ScopedRegKey key;
        if (RegCreateKeyExA(root_, subKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Receive(),
                            nullptr) == ERROR_SUCCESS)
            RegSetValueExA(key.Get(), valueName_.c_str(), 0, type_, bytes_.data(),
                           static_cast<DWORD>(bytes_.size()));
        return;
    }
    Delete();
    if (!keyExisted_)
        RegDeleteKeyA(root_, subKey_.c_str());
}

bool RegistryValueGuard::Read(DWORD* type, std::vector<BYTE>* bytes) const
{
    ScopedRegKey key;
    if (RegOpenKeyExA(root_, subKey_.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // The first query has no buffer and gives only the type and the size to allocate.
    if (RegQueryValueExA(key.Get(), valueName_.c_str(), nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    bytes->assign(size, 0);
    return RegQueryValueExA(key.Get(), valueName_.c_str(), nullptr, type, bytes->data(), &size) ==
           ERROR_SUCCESS;
}

std::string RegistryValueGuard::ReadString() const
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (!Read(&type, &bytes))
        return std::string();
    // Going through c_str() ends the text at the first zero byte, so the stored terminator does
    // not become part of the string.
    return std::string(bytes.begin(), bytes.end()).c_str();
}

std::vector<std::string> RegistryValueGuard::ReadMultiString() const
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    std::vector<std::string> strings;
    if (!Read(&type, &bytes))
        return strings;
    std::string current;
    // A zero byte ends a string: the bytes of "a", 0, "b", 0, 0 give {"a", "b"}. Empty strings are
    // dropped, so positions in the result can differ from those in the value.
    for (BYTE byte : bytes) {
        if (byte != 0) {
            current += static_cast<char>(byte);
        } else if (!current.empty()) {
            strings.push_back(current);
            current.clear();
        }
    }
    return strings;
}

bool RegistryValueGuard::WriteString(const std::string& text) const
{
    ScopedRegKey key;
    if (RegCreateKeyExA(root_, subKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Receive(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes its terminating zero, hence the added one.
    return RegSetValueExA(key.Get(), valueName_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

void RegistryValueGuard::Delete() const
{
    ScopedRegKey key;
    if (RegOpenKeyExA(root_, subKey_.c_str(), 0, KEY_WRITE, key.Receive()) == ERROR_SUCCESS)
        RegDeleteValueA(key.Get(), valueName_.c_str());
}
