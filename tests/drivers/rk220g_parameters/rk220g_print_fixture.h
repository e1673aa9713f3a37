// An RK220G with the family's print head on the simulated bus, switched on with a sheet on its
// paper sensors, and the print images the tests hand it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/firmware/print_head.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix::testing {

class Rk220gPrintTest : public Rk220gTest {
protected:
    sim::Rk220gScanner& OpenPrinter() {
        auto& scanner = OpenRk220g();
        head = sim::AttachRk220PrintHead(scanner);
        scanner.state.status = sim::kRk220IdleFlags | kSheetOnSensors;
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        bus.clear_transcript();
        return scanner;
    }
    void RemoveSheet() { scanner().state.status = sim::kRk220IdleFlags; }
    // The picture as a BMP file written by the library's own writer.
    std::string File(Picture& picture) {
        const std::string path = dir.file("print.bmp");
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }

    TempDir dir;
    std::shared_ptr<sim::PrintHeadLog> head;
};

}  // namespace tolmarix::testing
