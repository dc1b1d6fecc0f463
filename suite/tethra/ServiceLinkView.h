#pragma once
#include <windows.h>
#include "ServiceLinkRecord.h"

// This process's view of the services' shared record: the mapping handle and
// the mapped view, both released when the object goes.
class ServiceLinkView {
public:
    ServiceLinkView() = default;
    ~ServiceLinkView();
    ServiceLinkView(const ServiceLinkView&) = delete;
    ServiceLinkView& operator=(const ServiceLinkView&) = delete;

    // Maps the record a running service keeps; false when there is none.
    bool Open();
    // Maps the record, making it when no other service has (for a service).
    bool Create();
    void Close();

    ServiceLinkRecord* Record() const { return record_; }

private:
    bool MapRecord();

    HANDLE mapping_ = nullptr;
    ServiceLinkRecord* record_ = nullptr;
};
