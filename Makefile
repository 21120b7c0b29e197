# Two commands do everything:
#   make run   builds the program and starts it in ./work, seeded from data/
#   make test  builds everything and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all packages build run test bench install clean

all: build

# The Debian packages the build and the tests need: installed when missing, else a quick check.
packages:
	@tools/install-packages

$(BUILD)/Makefile: CMakeLists.txt | packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: packages $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The working directory gets every installation file it lacks; files already there are kept.
run: build
	mkdir -p work
	cp -n data/zd.ini data/zd2.arr data/towns2.nec work/ 2>/dev/null || true
	for f in data/*.NEC data/*.gly data/*.ega; do [ -e "$$f" ] && cp -n "$$f" work/ || true; done
	cd work && ../$(BUILD)/zodiora $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program, its installation data, the manual page and the README under PREFIX;
# DESTDIR (a staging folder) is honoured.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	$(BUILD)/zodiora_bench

clean:
	rm -rf $(BUILD)
