import boot.Natives;

/** Goes forward to the garage. **/
class MainTestMenu extends TestMenu {
	override function press():Void Natives.call.CBShowMenu(201);
}
