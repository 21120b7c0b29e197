# Two commands do everything:
#   make run   builds the program and starts it in ./work, with the data of data/
#   make test  builds everything and runs every test
# and three more look for faults:
#   make sanitize  the tests again, built with -fsanitize=address,undefined (g++)
#   make fuzz      every libFuzzer harness of fuzz/ (clang), FUZZ_TIME seconds each
#   make clang     every target built with clang, the strict warnings as errors, and the tests
# STRICT=ON (make build, make test) turns on the strict warnings as errors in ./build.
BUILD ?= build
JOBS ?= $(shell nproc)
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
FUZZ_TIME ?= 60
FUZZ_PARALLEL ?= 3

.PHONY: all screenshots packages packages-test packages-fuzz build run test check sanitize fuzz clang bench install uninstall clean

all: build

# The Debian packages each command needs, installed when missing (else one quick check):
# the build's for run, build and install, the tests' on top for test, clang for fuzz.
packages:
	@tools/install-packages build
packages-test:
	@tools/install-packages test
packages-fuzz:
	@tools/install-packages fuzz

$(BUILD)/Makefile: CMakeLists.txt | packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: packages $(BUILD)/Makefile
	$(if $(STRICT),cmake -S . -B $(BUILD) -DZODIORA_STRICT=$(STRICT) >/dev/null)
	cmake --build $(BUILD) -j $(JOBS)

# The program works in ./work and reads the installation data from data/; work/ gets only
# what the program saves there.
run: build
	mkdir -p work
	cd work && ZODIORA_DATA="$(CURDIR)/data" ../$(BUILD)/zodiora -C . $(ARGS)

# The configuration is read again so that the tests are built once their packages are in.
test: packages-test $(BUILD)/Makefile
	cmake -S . -B $(BUILD) $(if $(STRICT),-DZODIORA_STRICT=$(STRICT)) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check: test

# Any sanitizer finding fails its test; ncurses' own leak is the only one suppressed.
sanitize: packages-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODIORA_SANITIZE=ON \
	  -DZODIORA_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

clang: packages-test packages-fuzz
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZODIORA_STRICT=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# Each harness runs FUZZ_TIME seconds, FUZZ_PARALLEL at a time (tools/run-fuzzers); a
# finding is kept in $(FUZZ_BUILD)/fuzz-findings and fails the run.
fuzz: packages-fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZODIORA_FUZZ=ON -DZODIORA_TESTS=OFF -DZODIORA_BENCH=OFF -DZODIORA_STRICT=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tools/run-fuzzers $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_PARALLEL)

# The program (stripped), its installation data, the manual page and the user's
# documentation under PREFIX; DESTDIR (a staging folder) is honoured. uninstall removes
# exactly what install put there, by the manifest install wrote into the build folder.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" tools/install-tree install $(BUILD) "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" tools/install-tree uninstall $(BUILD) "$(PREFIX)"

# The pictures of docs/ from the program's own screen and font (tools/screenshots.cpp).
screenshots: build
	cmake --build $(BUILD) -j $(JOBS) --target zodiora_screenshots
	$(BUILD)/zodiora_screenshots data docs

bench: packages-test $(BUILD)/Makefile
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/zodiora_bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)
