unit Scv.Threading.Tasks;

interface

uses
  System.SysUtils, System.Classes, System.SyncObjs;

type
  TTaskStatus = (Created, WaitingToRun, Running, Completed, Canceled, Exception);

  ITask = interface
    ['{8E2A6C0F-11B2-4D77-9A31-2C64E0A8F9B3}']
    function GetStatus: TTaskStatus;
    function Start: ITask;
    function Wait(Timeout: Cardinal = INFINITE): Boolean;
    procedure Cancel;
    property Status: TTaskStatus read GetStatus;
  end;

  IFuture<T> = interface(ITask)
    ['{5F7A3B10-2E44-4C1D-B6E9-0D1F8A3C7E52}']
    function GetValue: T;
    property Value: T read GetValue;
  end;

  TThreadPool = class
  Strict Private
    FMinThreads: Integer;
    FMaxThreads: Integer;
    class var FDefault: TThreadPool;
    class function GetDefault: TThreadPool; static;
  Strict Protected
    procedure Grow; virtual;
  Public
    constructor Create;
    destructor Destroy; override;
    function SetMaxWorkerThreads(Value: Integer): Boolean;
    function SetMinWorkerThreads(Value: Integer): Boolean;
    class property Default: TThreadPool read GetDefault;
    property MaxWorkerThreads: Integer read FMaxThreads;
    property MinWorkerThreads: Integer read FMinThreads;
  end;

  TTask = class(TInterfacedObject, ITask)
  PRIVATE
    FStatus: TTaskStatus;
    FProc: TProc;
    FPool: TThreadPool;
  PROTECTED
    function GetStatus: TTaskStatus;
    procedure Execute; virtual;
  PUBLIC
    constructor Create(const AProc: TProc; APool: TThreadPool = nil);
    class function Run(const Proc: TProc): ITask; overload; static;
    class function Run(const Proc: TProc; Pool: TThreadPool): ITask; overload; static;
    class function WaitForAll(const Tasks: array of ITask; Timeout: Cardinal = INFINITE): Boolean; static;
    class function WaitForAny(const Tasks: array of ITask): Integer; static;
    class procedure Delay(Milliseconds: Cardinal);
    class function Future<T>(const Func: TFunc<T>): IFuture<T>; static;
    function Start: ITask;
    function Wait(Timeout: Cardinal = INFINITE): Boolean;
    procedure Cancel;
  end;

  TFuture<T> = class(TTask, IFuture<T>)
  private
    FResult: T;
    FFunc: TFunc<T>;
  public
    constructor Create(const AFunc: TFunc<T>);
    function GetValue: T;
  end;

  TCancellationToken = record
  private
    FCanceled: PBoolean;
  public
    function IsCancellationRequested: Boolean; inline;
    procedure ThrowIfCancellationRequested;
    class function None: TCancellationToken; static;
  end;

  TParallel = class sealed
  public type
    TLoopState = class
    public
      procedure Break;
      procedure Stop;
      function ShouldExit: Boolean;
    end;
    TIteratorEvent = procedure(Sender: TObject; Index: Integer) of object;
  public
    class procedure &For(Low, High: Integer; const Proc: TProc<Integer>); overload; static;
    class procedure &For(Low, High: Integer; const Proc: TProc<Integer, TLoopState>); overload; static;
    class procedure Join(const Procs: array of TProc); static;
  end;

  EAggregateException = class(Exception)
  public
    constructor Create(const AExceptions: array of Exception);
    function Count: Integer;
  end;

function CurrentTask: ITask;

implementation

end.
