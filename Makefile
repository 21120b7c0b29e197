# Two commands do everything:
#   make run   builds the program and starts it in ./work, seeded from data/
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

.PHONY: all packages build run test sanitize fuzz clang bench install clean

all: build

# The Debian packages the build and the tests need: installed when missing, else a quick check.
packages:
	@tools/install-packages

$(BUILD)/Makefile: CMakeLists.txt | packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: packages $(BUILD)/Makefile
	@if [ -n "$(STRICT)" ]; then cmake -S . -B $(BUILD) -DZODIORA_STRICT=$(STRICT) >/dev/null; fi
	cmake --build $(BUILD) -j $(JOBS)

# The working directory gets every installation file it lacks; files already there are kept.
run: build
	mkdir -p work
	cp -n data/zd.ini data/zd2.arr data/towns2.nec work/ 2>/dev/null || true
	for f in data/*.NEC data/*.gly data/*.ega; do [ -e "$$f" ] && cp -n "$$f" work/ || true; done
	cd work && ../$(BUILD)/bin/zodiora $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Any sanitizer finding fails its test; ncurses' own leak is the only one suppressed.
sanitize: packages
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODIORA_SANITIZE=ON \
	  -DZODIORA_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

clang: packages
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZODIORA_STRICT=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# Each harness runs FUZZ_TIME seconds, FUZZ_PARALLEL at a time (tools/run-fuzzers); a
# finding is kept in $(FUZZ_BUILD)/fuzz-findings and fails the run.
fuzz: packages
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZODIORA_FUZZ=ON -DZODIORA_TESTS=OFF -DZODIORA_BENCH=OFF -DZODIORA_STRICT=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tools/run-fuzzers $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_PARALLEL)

# The program, its installation data, the manual page and the README under PREFIX;
# DESTDIR (a staging folder) is honoured.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	$(BUILD)/zodiora_bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)
