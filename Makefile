# The two commands of the README, over CMake and Ninja:
#   make demo   scan the simulated scanner's test chart into a BMP file with vqscan
#   make test   build and run every test: the Linux suite, then the same suite cross-built for
#               Windows (tolmarix.dll) and run under wine
BUILD     ?= build
WINBUILD  ?= build-windows
ASAN      ?= build-asan
FUZZBUILD ?= build-fuzz
WERROR    ?= OFF
JOBS      ?= $(shell nproc)
CONFIGURE  = cmake -S . -G Ninja -DTOLMARIX_WERROR=$(WERROR)

.PHONY: all demo test test-linux test-windows test-asan bench fuzz deps deps-windows clean

all: test

deps:
	@tools/install-deps.sh

deps-windows:
	@tools/install-deps.sh windows

$(BUILD)/build.ninja: deps
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

DEMO_BMP   = $(abspath $(BUILD))/demo.bmp

demo: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target vqscan
	$(BUILD)/tools/vqscan --simulate RK220 --sides 2 -o $(DEMO_BMP)
	@echo "The picture of both sides of the test chart is $(DEMO_BMP)"

# One suite after the other, also under make -j.
test:
	@$(MAKE) --no-print-directory test-linux
	@$(MAKE) --no-print-directory test-windows

# Every test in a process of its own, then every test program run whole, its tests shuffled and
# repeated: no test may depend on what another leaves behind.
test-linux: $(BUILD)/build.ninja
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	tools/shuffled-tests.sh $(BUILD) $(JOBS)

# tolmarix.dll and the whole suite cross-built with mingw-w64, the tests run under wine. Built
# without debug information: wine starts each test program a third faster then. A test program
# that wine did not start at all is run again (tools/wine-ctest.sh); no other failure is.
$(WINBUILD)/build.ninja: deps-windows
	$(CONFIGURE) -B $(WINBUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

test-windows: $(WINBUILD)/build.ninja
	cmake --build $(WINBUILD)
	tools/wine-ctest.sh $(WINBUILD) --output-on-failure -j $(JOBS)

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	$(CONFIGURE) -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTOLMARIX_SANITIZE=ON -DTOLMARIX_BENCH=OFF
	cmake --build $(ASAN)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# Every benchmark, briefly; under umockdev's preload library, which the USB transport's needs
# for its emulated scanner. OpenCV is installed where it may be, for the rotation's benchmark to
# run its warpAffine beside ours, and the build looks for it again. A benchmark program whose
# stage differs from the earlier implementation it checks against ends with 1, and so does this.
bench: $(BUILD)/build.ninja
	@tools/install-deps.sh bench || echo "the rotation's benchmark runs without OpenCV"
	cmake $(BUILD) > /dev/null
	cmake --build $(BUILD)
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; \
	  LD_PRELOAD=libumockdev-preload.so.0 $$b --benchmark_min_time=0.05 || exit 1; done

# Every fuzz target for FUZZ_SECONDS (clang with libFuzzer), from its seed inputs in
# fuzz/corpus/TARGET/ with its dictionary fuzz/corpus/TARGET.dict; the inputs it finds go to
# $(FUZZBUILD)/corpus/TARGET/. AddressSanitizer and UndefinedBehaviorSanitizer stop the run at
# their first report, leaving the input in $(FUZZBUILD)/artifacts/.
FUZZ_SECONDS ?= 10
FUZZ_OUT      = $(abspath $(FUZZBUILD))
fuzz:
	@tools/install-deps.sh clang
	CC=clang CXX=clang++ $(CONFIGURE) -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOLMARIX_FUZZ=ON -DTOLMARIX_TESTS=OFF -DTOLMARIX_BENCH=OFF -DTOLMARIX_TOOLS=OFF
	cmake --build $(FUZZBUILD)
	@mkdir -p $(FUZZ_OUT)/artifacts
	@for s in fuzz/*_fuzz.cpp; do t=$${s#fuzz/}; t=$${t%_fuzz.cpp}; \
	  echo "== $$t"; mkdir -p $(FUZZ_OUT)/corpus/$$t; \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(FUZZBUILD)/fuzz/fuzz_$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -dict=$(CURDIR)/fuzz/corpus/$$t.dict -artifact_prefix=$(FUZZ_OUT)/artifacts/$$t- \
	    $(FUZZ_OUT)/corpus/$$t $(CURDIR)/fuzz/corpus/$$t || exit 1; done

clean:
	rm -rf $(BUILD) $(WINBUILD) $(ASAN) $(FUZZBUILD)
