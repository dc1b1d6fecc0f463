#pragma once
// String resources of the common unit tests.
#define IDS_TEST_OK 100
#define IDS_TEST_PAGE 101
#define IDS_TEST_PATH 102
#define IDS_TEST_NAME 103
#define IDS_TEST_BROKEN 104
#define IDS_TEST_NONE 199
