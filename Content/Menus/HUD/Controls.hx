import boot.Natives;
import flash.display.Sprite;
import flash.events.MouseEvent;
import kit.Look;
import kit.Panel;

/** The clip "MenuHUD": the on-screen driving controls of the player's control scheme, which become the driving keys
	through the game's callbacks. **/
@:keep
class Controls extends Sprite {
	/** Read by the game: while it is true the HUD stays hidden when the race runs. **/
	public var forceHide = false;

	// The control schemes of the settings.
	static inline var KEYS = 0;
	static inline var WHEEL = 2;

	static inline var PEDAL_WIDTH = 150;
	static inline var PEDAL_HEIGHT = 190;
	static inline var STEER_WIDTH = 150;
	static inline var WHEEL_RADIUS = 110;

	/** The top of the pedals and steering buttons; the HUD keeps its meter above it. **/
	public static inline var TOP = Look.STAGE_HEIGHT - PEDAL_HEIGHT - Look.GAP * 2;

	final left:HoldButton;
	final right:HoldButton;
	final brake:HoldButton;
	final accelerate:HoldButton;
	final wheel = new Sprite();
	var wheelHeld = false;

	public function new() {
		super();
		name = "MenuHUD";
		left = new HoldButton("btnLeft", "\u25C0", STEER_WIDTH, PEDAL_HEIGHT, down -> Natives.call.CBTurnLeft(down));
		right = new HoldButton("btnRight", "\u25B6", STEER_WIDTH, PEDAL_HEIGHT, down -> Natives.call.CBTurnRight(down));
		brake = new HoldButton("btnBrake", "BRAKE", PEDAL_WIDTH, PEDAL_HEIGHT, down -> Natives.call.CBBreak(down));
		accelerate = new HoldButton("btnAccelerate", "GAS", PEDAL_WIDTH, PEDAL_HEIGHT,
			down -> Natives.call.CBAccerelate(down));
		place(left, Look.GAP * 2, TOP);
		place(right, Look.GAP * 3 + STEER_WIDTH, TOP);
		place(brake, Look.STAGE_WIDTH - (PEDAL_WIDTH + Look.GAP * 2) * 2 + Look.GAP, TOP);
		place(accelerate, Look.STAGE_WIDTH - PEDAL_WIDTH - Look.GAP * 2, TOP);
		buildWheel();
		hideAndDisableAllControlSchemes();
	}

	/** The game: the scheme may have changed; it is asked for. **/
	public function setControlScheme():Void {
		final scheme:Int = Natives.call.CBGetControlScheme();
		visible = true;
		left.visible = right.visible = scheme == KEYS;
		wheel.visible = scheme == WHEEL;
		brake.visible = accelerate.visible = true;
	}

	public function hideAndDisableAllControlSchemes():Void {
		for (button in [left, right, brake, accelerate])
			button.release();
		releaseWheel();
		left.visible = right.visible = brake.visible = accelerate.visible = wheel.visible = false;
	}

	public function instantHideAssists():Void {}

	function place(button:Sprite, x:Float, y:Float):Void {
		button.x = x;
		button.y = y;
		addChild(button);
	}

	function buildWheel():Void {
		wheel.name = "wheel";
		final rim = new Panel(WHEEL_RADIUS * 2, WHEEL_RADIUS * 2, Look.PANEL_RAISED, 0.7);
		wheel.addChild(rim);
		wheel.graphics.lineStyle(10, Look.ACCENT);
		wheel.graphics.moveTo(WHEEL_RADIUS, 20);
		wheel.graphics.lineTo(WHEEL_RADIUS, WHEEL_RADIUS);
		wheel.x = Look.GAP * 2;
		wheel.y = Look.STAGE_HEIGHT - WHEEL_RADIUS * 2 - Look.GAP * 2;
		addChild(wheel);
		wheel.addEventListener(MouseEvent.MOUSE_DOWN, event -> {
			wheelHeld = true;
			steerTo(event.localX);
		});
		wheel.addEventListener(MouseEvent.MOUSE_MOVE, event -> if (wheelHeld) steerTo(event.localX));
		wheel.addEventListener(MouseEvent.MOUSE_UP, _ -> releaseWheel());
		wheel.addEventListener(MouseEvent.MOUSE_OUT, _ -> releaseWheel());
	}

	/** -1 full left to 1 full right, by where the finger is across the wheel. **/
	function steerTo(x:Float):Void {
		final value = Math.max(-1, Math.min(1, (x - WHEEL_RADIUS) / WHEEL_RADIUS));
		wheel.rotation = value * 90;
		Natives.call.CBSetWheelValue(value);
	}

	function releaseWheel():Void {
		if (!wheelHeld)
			return;
		wheelHeld = false;
		steerTo(WHEEL_RADIUS);
	}
}
