# make test   install what is missing, build, run every test under Wine
# make build  install what is missing and build
# make demo   install what is missing, build, and walk the bundled sample through ovhost
BUILD_DIR := build
WINE_RUN := tools/wine-run $(CURDIR)/$(BUILD_DIR)/wineprefix
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test demo clean

all: build

setup:
	@bash tools/setup.sh $(BUILD_DIR)

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The Wine server runs for the whole test run, so each test process starts at once; it is
# stopped even when tests fail. Every test runs once: a test that fails fails the run.
test: build
	@$(WINE_RUN) start
	@status=0; ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) || status=$$?; \
	 $(WINE_RUN) stop; exit $$status

# The sample's road on a scratch copy in the build folder (tools/demo.sh says what it runs).
demo: build
	@bash tools/demo.sh $(BUILD_DIR)

clean:
	@$(WINE_RUN) stop 2>/dev/null || true
	rm -rf $(BUILD_DIR)
