import boot.Natives;
import kit.Button;
import kit.Label;
import kit.Look;

/** The garage: the current car with its figures and the work under way on it, and the ways to change it. **/
class CarSelectScreen extends Screen {
	var jobTitle:Label = null;
	var jobTime:Label = null;
	var carId = -1;

	static inline var OWNED_CARS = 1;
	/** As wide as the actions on the right, so that the car on its turntable, in the middle of the screen, stands
		clear between the two. **/
	static inline var INFO_WIDTH = Ui.RIGHT_WIDTH;

	public function new() super("menu_carselect");

	/** The current car changed outside the garage, as by a gift. **/
	@:keep public function initMenu():Void refresh();

	/** A job has ended or prices have changed: the figures and the work under way are shown again. **/
	@:keep public function setPromosOnUpgradeAndPaintButtons():Void if (visible) refresh();

	override function build():Void {
		final profile:Dynamic = Natives.call.CBUpgradeGetCurrentCarAndProfileData();
		carId = profile == null ? -1 : Std.int(profile.carID);
		final data:Dynamic = carId != -1 ? Natives.call.CBGarageGetCarData(carId) : null;
		final hasCar = data != null && data.success == true;
		// The turntable shows the car that the player drives, as after a purchase at the dealer.
		if (hasCar)
			Natives.call.CBGSetMenuSceneCar(carId);

		final left = panel(Ui.LEFT_X, Ui.TOP, INFO_WIDTH, 540, "info");
		final inner = INFO_WIDTH - 2 * Ui.PAD;
		if (hasCar) {
			final entry = listEntry(carId);
			Ui.line(left, entry == null ? "" : entry.sCarBrand, Ui.PAD, 18, inner, Look.TEXT, Look.INK_MUTED, true, "brand");
			Ui.line(left, data.sCarModel, Ui.PAD, 48, inner, Look.TEXT_LARGE, Look.INK, true, "model");
			final power = entry == null ? Std.int(data.sCarHP) : Std.int(entry.nCarHP);
			Ui.line(left, data.nCarYear + "   TIER " + data.nCarTier + "   " + power + " HP", Ui.PAD, 98, inner, Look.TEXT_SMALL,
				Look.ACCENT, true, "facts");
			ratings(left, data, Ui.PAD, 140, inner, true);
			final stages:Array<Dynamic> = data.upgradeStages;
			var y = 350.0;
			for (i in 0...4) {
				Ui.line(left, Ui.CATEGORIES[i], Ui.PAD, y, inner * 0.6, Look.TEXT_SMALL, Look.INK_MUTED);
				Ui.line(left, "STAGE " + Std.int(stages[i]), Ui.PAD + inner * 0.6, y, inner * 0.4, Look.TEXT_SMALL, Look.INK,
					true, null, "right");
				y += 28;
			}
			// The work under way, and under it the time that it still takes.
			jobTitle = Ui.line(left, "", Ui.PAD, 470, inner, Look.TEXT_SMALL, Look.GOOD, true, "jobTitle");
			jobTime = Ui.line(left, "", Ui.PAD, 496, inner, Look.TEXT_SMALL, Look.GOOD, true, "jobTime");
			tick();
		} else {
			Ui.line(left, "NO CAR YET", Ui.PAD, 24, inner, Look.TEXT_LARGE, Look.INK, true, "model");
			Ui.line(left, "Buy your first car at the dealer.", Ui.PAD, 80, inner, Look.TEXT, Look.INK_MUTED);
			jobTitle = jobTime = null;
		}

		final actions = panel(Ui.RIGHT_X, Ui.TOP, Ui.RIGHT_WIDTH, hasCar ? 5 * 88 + 24 : 112, "actions");
		final buttons:Array<Array<Dynamic>> = hasCar ? [
			["btnCars", "MY CARS", Garage.CAR_LIST],
			["btnPaint", "PAINT", Garage.PAINT],
			["btnUpgrades", "UPGRADES", Garage.UPGRADES],
			["btnMechanics", "MECHANICS", Garage.MECHANICS],
			["btnDealer", "DEALER", Garage.DEALER],
		] : [["btnDealer", "DEALER", Garage.DEALER]];
		var y = 20.0;
		for (b in buttons) {
			final target:Int = b[2];
			Ui.put(actions, new Button(b[0], b[1], () -> Natives.call.CBShowMenu(target), Ui.RIGHT_WIDTH - 2 * Ui.PAD), Ui.PAD, y);
			y += 88;
		}
	}

	/** The car as the list of owned cars shows it, with the power of its fitted engine. **/
	static function listEntry(carId:Int):Dynamic {
		Natives.call.CBSetCarListMode(OWNED_CARS);
		Natives.call.CBResetFilter();
		final list:Dynamic = Natives.call.CBGetCarListData();
		if (list == null)
			return null;
		final cars:Array<Dynamic> = list.arrCars;
		for (car in cars)
			if (Std.int(car.nCarID) == carId)
				return car;
		return null;
	}

	override public function tick():Void {
		if (jobTime == null)
			return;
		final seconds:Int = Natives.call.CBGetAssignementTimeLeftUnformated(carId);
		jobTitle.text = seconds > 0 ? "MECHANICS AT WORK" : "";
		jobTime.text = seconds > 0 ? Natives.call.CBGetAssignementTimeLeft(carId) + " LEFT" : "";
	}
}
