import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The player's own cars; the one picked becomes the current car. **/
class CarListScreen extends Screen {
	static inline var ROW = 84;
	static inline var ROWS = 6;
	static inline var OWNED_CARS = 1;
	static inline var WIDTH = Ui.LEFT_WIDTH + 120;

	var first = 0;

	public function new() super("menu_carlist");

	override public function open():Void {
		first = 0;
		super.open();
	}

	override function build():Void {
		// The game draws no showroom under this screen.
		backdrop();
		Natives.call.CBSetCarListMode(OWNED_CARS);
		Natives.call.CBResetFilter();
		final list:Dynamic = Natives.call.CBGetCarListData();
		final cars:Array<Dynamic> = list == null ? [] : list.arrCars;
		final profile:Dynamic = Natives.call.CBUpgradeGetCurrentCarAndProfileData();
		final current = profile == null ? -1 : Std.int(profile.carID);

		final rows = cars.length < 1 ? 1 : cars.length > ROWS ? ROWS : cars.length;
		final height = 88 + rows * ROW;
		// With no showroom behind it, the panel stands in the middle.
		final left = (Look.STAGE_WIDTH - WIDTH) / 2;
		final plate = panel(left, Ui.TOP, WIDTH, height, "cars");
		final inner = WIDTH - 2 * Ui.PAD;
		Ui.line(plate, "MY CARS", Ui.PAD, 18, inner, Look.TEXT_LARGE, Look.ACCENT, true, "title");
		if (first >= cars.length)
			first = 0;
		final shown = cars.slice(first, first + ROWS);
		for (i in 0...shown.length)
			entry(plate, shown[i], current, 72 + i * ROW, inner);
		if (cars.length > ROWS) {
			final more = new Button("btnMore", "MORE", () -> {
				first = first + ROWS >= cars.length ? 0 : first + ROWS;
				refresh();
			}, 160, 56);
			Ui.put(this, more, left + WIDTH - 160, Ui.TOP + height + 12);
		}
	}

	function entry(plate:Sprite, car:Dynamic, current:Int, y:Float, width:Float):Void {
		final id = Std.int(car.nCarID);
		final isCurrent = id == current;
		final line = new Sprite();
		line.addChild(new Panel(width, ROW - 10, isCurrent ? Look.PANEL_RAISED : Look.PANEL, 1.0));
		Ui.put(plate, line, Ui.PAD, y, "car" + id);
		Ui.line(line, Ui.carName(car.sCarBrand, car.sCarModel), 14, 8, width - 190, Look.TEXT, Look.INK, true, "name");
		Ui.line(line, "TIER " + car.nCarTier + "   " + car.nCarHP + " HP", 14, 42, width - 190, Look.TEXT_SMALL, Look.INK_MUTED,
			false, "facts");
		if (isCurrent)
			Ui.line(line, "DRIVING", width - 164, 24, 150, Look.TEXT, Look.GOOD, true, "current", "center");
		else
			Ui.put(line, new Button("btnDrive", "DRIVE", () -> drive(id), 150, 56), width - 164, 9);
	}

	function drive(carId:Int):Void {
		Natives.call.CBGSelectCar(carId);
		Natives.call.CBGSetMenuSceneCar(carId);
		refresh();
	}
}
