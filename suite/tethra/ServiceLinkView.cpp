/*
 * Opens or creates the named mapping and maps the record from it. Open and Create first drop what
 * was held before, and a failure in either step leaves both members null, so Record then returns
 * null.
 */
#include "ServiceLinkView.h"

ServiceLinkView::~ServiceLinkView() { Close(); }

bool ServiceLinkView::Open()
{
    Close();
    mapping_ = OpenFileMappingA(FILE_MAP_WRITE, FALSE, kServiceLinkName);
    return MapRecord();
}

bool ServiceLinkView::Create()
{
    Close();
    // A new mapping is zero-filled; one another service made is shared as it is.
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ServiceLinkRecord),
                                  kServiceLinkName);
    return MapRecord();
}

bool ServiceLinkView::MapRecord()
{
    if (mapping_ == nullptr)
        return false;
    record_ = static_cast<ServiceLinkRecord*>(
        MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(ServiceLinkRecord)));
    if (record_ == nullptr)
        Close();
    return record_ != nullptr;
}

void ServiceLinkView::Close()
{
    if (record_ != nullptr)
        UnmapViewOfFile(record_);
    if (mapping_ != nullptr)
        CloseHandle(mapping_);
    // Clearing both members makes a repeated call harmless, as when the destructor follows an
    // explicit Close.
    record_ = nullptr;
    mapping_ = nullptr;
}
